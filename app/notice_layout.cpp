/*
 * Fills a caller's dialog with labels and one closing button, in two variants that differ in
 * window flags, number of labels and button placement. The dialog owns whatever is created here,
 * so the returned button must not be deleted.
 */
#include "app/notice_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The dialog must not have a layout yet, since this one installs itself on it. An empty alignment
// lets a widget fill its cell.
QPushButton *build_notice(QDialog &dialog, const QStringList &lines, const QString &button_text, bool centred,
                          bool large_font)
{
    auto *layout = new QVBoxLayout(&dialog);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    const Qt::Alignment align = centred ? Qt::AlignHCenter : Qt::Alignment();
    for (int i = 0; i < lines.size(); ++i) {
        auto *label = new QLabel(lines[i], &dialog);
        // Numbering starts at the second label: i = 1 gives "label_2", and no "label_1" exists.
        label->setObjectName(i == 0 ? QStringLiteral("label") : QStringLiteral("label_%1").arg(i + 1));
        if (large_font) {
            QFont f = label->font();
            f.setPointSize(10);
            label->setFont(f);
        }
        layout->addWidget(label, 0, align);
    }
    auto *button = new QPushButton(button_text, &dialog);
    button->setObjectName(QStringLiteral("btnOK"));
    layout->addWidget(button, 0, align);
    QObject::connect(button, &QPushButton::clicked, &dialog, &QDialog::close);
    return button;
}

QPushButton *build_fixed_notice(QDialog &dialog, const QString &text)
{
    // Changing flags hides a visible window, so call this before the dialog is shown.
    dialog.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    auto *layout = new QVBoxLayout(&dialog);
    auto *label = new QLabel(text, &dialog);
    label->setObjectName(QStringLiteral("label"));
    QFont f = label->font();
    f.setPointSize(10);
    label->setFont(f);
    layout->addWidget(label);
    auto *row = new QHBoxLayout;
    auto *button = new QPushButton(QStringLiteral("OK"), &dialog);
    button->setObjectName(QStringLiteral("btnOK"));
    row->addStretch();
    row->addWidget(button);
    row->addStretch();
    layout->addLayout(row);
    QObject::connect(button, &QPushButton::clicked, &dialog, &QDialog::close);
    return button;
}
