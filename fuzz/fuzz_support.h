#pragma once

// What the targets of the Qt readers share: the application object on the offscreen
// platform, quiet logging, a reader of the input's leading bytes and a temporary file.

#include "common/dialog_runner.h"
#include "common/prompt.h"
#include "common/scripted_prompt.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QByteArray>
#include <QDir>
#include <QLoggingCategory>
#include <QTemporaryFile>
#include <cstdint>
#include <cstdlib>

// What LeakSanitizer leaves out, as in tests/lsan.supp: Qt's offscreen platform plugin never
// deletes what QApplication's constructor makes, and fontconfig keeps the font patterns Qt asks
// for on first use in a cache of its own. A stack matches when any frame matches.
//
// Qt 5.15's JSON parser loses a few blocks on some malformed documents (a program of its own
// that only calls QJsonDocument::fromJson on such a text leaks the same): the leak is Qt's, and
// the readers still get the parse error and refuse the text. Its stack lies wholly inside Qt,
// which the fast unwinder cannot walk, so a target that reads JSON (it defines
// FUZZ_READS_JSON before this header) leaves out every leak allocated inside Qt Core. Leaks of
// objects our code makes with new are still found, with whatever they hold.
// Defined here, as each target is one source file.
extern "C" __attribute__((used)) const char *__lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\n"
           "leak:libfontconfig.so\n"
#ifdef FUZZ_READS_JSON
           "leak:libQt5Core.so\n"
#endif
        ;
}

namespace fuzz {

// The user of a fuzz run: reads every box at once, answers every question "No" and every
// file chooser and dialog with cancel. A target that opens files scripts its own prompt.
class AbsentUser : public Prompt, public DialogRunner
{
public:
    void message(QWidget *, Icon, const QString &, const QString &) override {}
    QMessageBox::StandardButton question(QWidget *, const QString &, const QString &, QMessageBox::StandardButtons,
                                         QMessageBox::StandardButton) override
    {
        return QMessageBox::No;
    }
    QString choose_path(QWidget *, Chooser, const QString &, const QString &, const QString &) override
    {
        return QString();
    }
    int run(QDialog &) override { return QDialog::Rejected; }
};

// Made once per process, before the first widget; logging is off, as the readers log every
// answer and the fuzzer would spend its time formatting.
inline void ensure_application()
{
    static QApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
        static int argc = 1;
        static char name[] = "fuzz";
        static char *argv[] = {name, nullptr};
        auto *a = new QApplication(argc, argv);
        static AbsentUser user;
        set_prompt(&user);
        set_dialog_runner(&user);
        return a;
    }();
    (void)app;
}

// One widget of a kind for the whole run: making one costs far more than reading an input.
template <class Widget> Widget &widget()
{
    static Widget *w = [] {
        ensure_application();
        return new Widget;
    }();
    return *w;
}

// The input read from the front: fixed-size choices first, the rest as the reader's bytes.
class Input
{
public:
    Input(const uint8_t *data, size_t size) : data_(data), size_(size) {}
    uint8_t byte()
    {
        if (pos_ >= size_)
            return 0;
        return data_[pos_++];
    }
    uint16_t u16() { return uint16_t(byte() << 8 | byte()); }
    // The next n bytes (fewer at the end).
    QByteArray take(size_t n)
    {
        n = std::min(n, size_ - pos_);
        const QByteArray out(reinterpret_cast<const char *>(data_ + pos_), int(n));
        pos_ += n;
        return out;
    }
    // A length byte, then that many bytes.
    QByteArray chunk() { return take(byte()); }
    QByteArray rest() { return take(size_ - pos_); }
    bool empty() const { return pos_ >= size_; }

private:
    const uint8_t *data_;
    size_t size_;
    size_t pos_ = 0;
};

// The bytes as a file the reader opens by path, as a user's file would be.
class TempFile
{
public:
    explicit TempFile(const QByteArray &bytes, const QString &suffix = QString())
        : file_(QDir::tempPath() + QStringLiteral("/fuzz-XXXXXX") + suffix)
    {
        if (!file_.open() || file_.write(bytes) != bytes.size())
            abort();
        file_.close();
    }
    QString path() const { return file_.fileName(); }

private:
    QTemporaryFile file_;
};

// A check that failed: abort, so the fuzzer keeps the input.
inline void check(bool ok)
{
    if (!ok)
        abort();
}

inline QByteArray read_all(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A user's file opened, saved, the saved file opened and saved again: both saves must hold the
// same text. open and save are the page's slots, run while the prompt names the file. A file
// the page refuses (it shows a message) ends the check there; what the page saved itself it
// must open again without a message.
template <class Open, class Save> void check_reopened_save(const QByteArray &bytes, Open open, Save save)
{
    ScriptedPrompt prompt;
    const TempFile opened(bytes, QStringLiteral(".json"));
    const TempFile first(QByteArray(), QStringLiteral(".json"));
    const TempFile second(QByteArray(), QStringLiteral(".json"));
    prompt.answer_file_name(opened.path());
    open();
    if (!prompt.messages().isEmpty())
        return;
    prompt.answer_file_name(first.path());
    save();
    if (!prompt.messages().isEmpty())
        return;
    prompt.answer_file_name(first.path());
    open();
    check(prompt.messages().isEmpty());
    prompt.answer_file_name(second.path());
    save();
    check(prompt.messages().isEmpty() && read_all(first.path()) == read_all(second.path()));
}

} // namespace fuzz
