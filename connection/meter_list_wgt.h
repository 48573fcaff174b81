#pragma once

// The list of meter numbers for group reading and its editor window.

#include <QListWidget>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <vector>

class QAction;
class QMenu;
class QPushButton;

class MeterListWgt : public QListWidget
{
    Q_OBJECT
public:
    explicit MeterListWgt(QWidget *parent = nullptr);

public slots:
    void add_meter();
    void delete_meter();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QMenu *menu;
    QAction *add_action;
    QAction *delete_action;
    QAction *clear_action;
};

// Meter numbers of a list file: one per line, in file order, as the editor keeps them.
QStringList meter_numbers_from_file_text(const QByteArray &bytes);

class MeterNumberConfiguratorWgt : public QWidget
{
    Q_OBJECT
public:
    explicit MeterNumberConfiguratorWgt(QWidget *parent = nullptr);

    // One number per item, in list order; an item that does not convert gives 0.
    std::vector<uint32_t> listed_meter_numbers() const;
    // Replaces the list with the numbers of the file. A file that cannot be opened leaves
    // the list as it was and returns false.
    bool load_meter_numbers_from_file(const QString &file_name);

signals:
    void sgn_meter_numbers_loaded(std::vector<uint32_t> meters);

public slots:
    void btnOKClicked();
    void btnLoadMetersFromFileClicked();

private:
    QPushButton *add_button;
    QPushButton *delete_button;
    QPushButton *load_button;
    QPushButton *ok_button;
    MeterListWgt *list;
};

Q_DECLARE_METATYPE(std::vector<uint32_t>)
