// The main window's cloud login and self-update against a local HTTPS server: the start-up
// login and its gating, the login from the dialog with what a success hands on, the failure
// boxes, the logout on close, and updates of the real program file up to the restart.

#include "app/login_dialog.h"
#include "app/settings_wgt.h"
#include "connection/connection_controller.h"
#include "connection/device_connector.h" // connection_controller.h needs the complete type
#include "tests/app/cloud_rig.h"
#include "tests/app/screenshot.h"
#include "tests/app/window_rig.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QNetworkCookieJar>
#include <QProcess>
#include <QSettings>
#include <QtTest>

namespace {
// Ends in the slash that QSettings uses between group and key, so auth_group + "login" gives
// "settings_auth/login". The dialog test reads the raw stored password back through the same
// prefix.
const QString auth_group = QStringLiteral("settings_auth/");

// Fills the stored settings that a window starts from. It has to run before rig.open(), so that
// the window and its login dialog are built with these values already in place.
void store_login(WindowRig &rig, bool auto_login, const QString &login, const QString &password, bool show_window)
{
    rig.store.set(auth_group + "IsAutoLogin", auto_login);
    // Login and password are stored encoded, while the tests compare the plain text that the
    // settings page gives back. An empty string is encoded and stored too, so no key is left out.
    rig.store.set(auth_group + "login", UserLoginParamsCoder().encode(login));
    rig.store.set(auth_group + "password", UserLoginParamsCoder().encode(password));
    rig.store.set(auth_group + "ShowAuthorzationWindow", show_window);
    // With automatic update off, the requests and boxes that a test counts come from its own
    // steps.
    rig.store.set(QStringLiteral("settings_update_soft/EnableAutoUpdate"), false);
}

// Builds the body of a successful login: token_reply("t") gives {"ORVENN_JWT":"t"}. The token goes
// in without JSON escaping, so it must hold no quotes or backslashes.
QByteArray token_reply(const QByteArray &token)
{
    return "{\"ORVENN_JWT\":\"" + token + "\"}";
}

// Counts by a substring of the target, so "/?action=user-login" adds 1. A logout adds 0, because
// "user-logout" does not contain "user-login".
int login_requests(const HttpsServer &server)
{
    int n = 0;
    for (const HttpRequest &r : server.requests())
        n += r.target.contains("user-login");
    return n;
}

// A file that cannot be opened reads as empty, the same as a file with no bytes. Callers that need
// the difference have to check for it, as the update test does with old_build.
QByteArray read_file(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Starts the program for real, which shows that the installed file runs, and stops it again.
struct StartingLauncher : ProcessLauncher
{
    // Takes a path only after the process has really started, so an empty list means that no start
    // succeeded.
    QStringList started;
    QTemporaryDir home;
    // Installing swaps this launcher in as soon as it is constructed and keeps the one it
    // replaced, which the destructor puts back. Launchers therefore have to be destroyed in the
    // reverse order of their creation.
    ProcessLauncher *previous = ProcessLauncherSeam::install(this);
    ~StartingLauncher() override { ProcessLauncherSeam::install(previous); }
    // The result tells the caller whether the restart worked. A program that does not start within
    // 5 seconds gives false and is not recorded, which is the case the last restart test relies
    // on.
    bool start_detached(const QString &program, const QStringList &arguments) override
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the started program create its windows on a machine without
        // a display.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // Its settings and files go nowhere the user keeps them.
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.path());
        env.insert("XDG_DATA_HOME", home.path());
        process.setProcessEnvironment(env);
        process.start(program, arguments);
        if (!process.waitForStarted(5000))
            return false;
        started.append(program);
        // The process is killed and waited for here, so it no longer runs from the test's
        // temporary folders when they are removed.
        process.kill();
        process.waitForFinished(5000);
        return true;
    }
};
} // namespace

// QtTest runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot it is named after. Tests with a cloud create the CloudRig before the WindowRig: locals are
// destroyed in reverse order, so the window goes first, while the server it may still talk to
// exists.
class TestCloudWindow : public QObject
{
    Q_OBJECT

private slots:
    // When this check fails QtTest runs none of the tests, so missing certificates show up as one
    // failure here.
    void initTestCase() { QVERIFY(test_certificates().ok()); }

    // A login needs automatic login, a probe that succeeds and a stored password; the rows take
    // these away one at a time. The probe count shows where it stopped: without a password the
    // probe is still asked once, without automatic login it is not asked at all.
    void startup_login_gating_data()
    {
        QTest::addColumn<bool>("auto_login");
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("show_window");
        QTest::addColumn<int>("logins");
        QTest::addColumn<int>("probes");
        QTest::newRow("auto, reachable") << true << true << "pw" << false << 1 << 1;
        QTest::newRow("auto, probe fails") << true << false << "pw" << false << 0 << 1;
        QTest::newRow("auto, probe fails, dialog") << true << false << "pw" << true << 0 << 1;
        QTest::newRow("auto, no stored password") << true << true << "" << false << 0 << 1;
        QTest::newRow("no auto-login: no probe") << false << true << "pw" << true << 0 << 0;
    }
    void startup_login_gating()
    {
        QFETCH(bool, auto_login);
        QFETCH(bool, reachable);
        QFETCH(QString, password);
        QFETCH(bool, show_window);
        QFETCH(int, logins);
        QFETCH(int, probes);
        CloudRig cloud;
        // Only the probe's answer varies. The server would accept a login in every row, so a count
        // of 0 comes from the window holding back and not from a server that is down.
        cloud.probe.answer = reachable;
        cloud.answer_login(200, token_reply("t"));
        WindowRig rig;
        store_login(rig, auto_login, "user", password, show_window);
        MainWindow &w = rig.open();
        w.Authorize();
        // An expected login can be waited for, but its absence cannot. The rows with 0 logins give
        // an unwanted request 300 ms to arrive before the count is compared.
        if (logins)
            WAIT_COMPARE_WITH_TIMEOUT(login_requests(cloud.server), logins, 10000);
        else
            QTest::qWait(300);
        QCOMPARE(login_requests(cloud.server), logins);
        QCOMPARE(cloud.probe.asked.size(), probes);
        // The dialog depends on its own setting alone: it appears after a failed probe and without
        // automatic login, in both cases only when show_window is set.
        QCOMPARE(rig.notices.shown.count("Login_Dialog"), show_window ? 1 : 0);
        QVERIFY(rig.prompts.messages().isEmpty());
        // The server counts the request before the window has handled the reply, so the authorized
        // state needs a wait of its own.
        if (logins)
            WAIT_VERIFY(w.is_cloud_authorized());
    }

    // Follows one token from the reply into everything that uses it: the message broker address,
    // the API keys, the updater's token and the updater's cookie.
    void dialog_login_hands_the_token_on()
    {
        CloudRig cloud;
        const QByteArray token = make_token(QJsonObject{{"rabbit_guest_api_connection", "amqp://g:p@localhost//"},
                                                        {"apiKeys", QJsonArray{"k1", "k2"}}});
        cloud.answer_login(200, token_reply(token));
        WindowRig rig;
        store_login(rig, false, QString(), QString(), false);
        MainWindow &w = rig.open();
        // The answer plays the user inside the dialog and has to be registered before the action
        // is triggered. The cast holds because the dialog opened by this action is a Login_Dialog.
        rig.notices.answer([](QDialog &d) {
            auto &dialog = static_cast<Login_Dialog &>(d);
            dialog.set_login_params("user", "pw");
            dialog.form().chk_auto_login->setChecked(true); // by hand: stored at once
            dialog.btn_auth_clicked();
            return dialog.result();
        });
        QVERIFY(window_action(w, "Авторизоваться на сервере (CTRL+W)"));
        window_action(w, "Авторизоваться на сервере (CTRL+W)")->trigger();
        WAIT_VERIFY(w.is_cloud_authorized());
        QCOMPARE(w.user_text(), QStringLiteral("Пользователь user авторизован"));
        QCOMPARE(w.connections()->rabbit_conn_path(), "amqp://g:p@" + cloud.server.host_port().section(':', 0, 0) + "//");
        QCOMPARE(w.connections()->rabbit_api_key(), QStringLiteral("k1,k2"));
        QCOMPARE(w.self_updater().get_jwt_token(), token);
        const QList<QNetworkCookie> cookies =
            w.self_updater().manager().cookieJar()->cookiesForUrl(QUrl(cloud.server.base()));
        // A secure cookie is returned only for an https address, so finding it here also shows
        // that it fits the address the updater talks to.
        QCOMPARE(cookies.size(), 1);
        QCOMPARE(cookies.first().name(), QByteArray("ORVENN_JWT"));
        QVERIFY(cookies.first().isSecure());
        // Auto-login ticked with the cloud box: login and password stored.
        QCOMPARE(w.settings()->login(), QStringLiteral("user"));
        QCOMPARE(w.settings()->password(), QStringLiteral("pw"));
        QVERIFY(w.settings()->is_auto_login());
    }

    // A login to a server typed by hand succeeds like one to the cloud, but leaves the stored
    // login and the automatic login flag as they were.
    void typed_server_stores_nothing()
    {
        CloudRig cloud;
        cloud.answer_login(200, token_reply("t"));
        WindowRig rig;
        store_login(rig, false, QString(), QString(), false);
        MainWindow &w = rig.open();
        Login_Dialog &dialog = *w.login_window();
        // Unticking the cloud comes first because it clears the fields; a server or login entered
        // before it would be lost.
        dialog.form().chkCloudOrvenn->setChecked(false);
        QVERIFY(dialog.form().lineEdit_server->isEnabled());
        dialog.form().chk_use_https->setChecked(true);
        dialog.form().lineEdit_server->setText(cloud.server.host_port());
        dialog.set_login_params("typed", "pw");
        dialog.btn_auth_clicked();
        // The settings are checked only after the login has succeeded, since a success is the
        // moment at which they could have been written.
        WAIT_VERIFY(w.is_cloud_authorized());
        QCOMPARE(cloud.server.requests().last().target, QByteArray("/?action=user-login"));
        QVERIFY(w.settings()->login().isEmpty());
        QVERIFY(!w.settings()->is_auto_login());
    }

    // The 200 row shows that the status alone is not enough: a reply without a token counts as a
    // failed login.
    void failures_show_their_boxes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("no token") << 200 << "Ответ сервера не содержит JWT токен";
        QTest::newRow("500") << 500 << "Неизвестная ошибка. Код: 500";
        QTest::newRow("401") << 401 << "Неверный пароль и/или логин";
    }
    void failures_show_their_boxes()
    {
        QFETCH(int, status);
        QFETCH(QString, text);
        CloudRig cloud;
        // The body is the same empty object in each row, so only the status decides which text is
        // shown.
        cloud.answer_login(status, "{}");
        WindowRig rig;
        store_login(rig, true, "user", "pw", false);
        MainWindow &w = rig.open();
        w.Authorize();
        WAIT_COMPARE(rig.prompts.messages(), QStringList{text});
        QCOMPARE(rig.prompts.shown.first().title, QStringLiteral("Ошибка авторизации"));
        // A wrong password opens the dialog again.
        QCOMPARE(rig.notices.shown.count("Login_Dialog"), status == 401 ? 1 : 0);
        QVERIFY(!w.is_cloud_authorized());
    }

    void untrusted_certificate_shows_one_box_naming_the_problem()
    {
        CloudRig cloud;
        HttpsServer untrusted(test_certificates().untrusted_cert, test_certificates().untrusted_key);
        QVERIFY(untrusted.start());
        // Points the login at the second server, whose certificate is not trusted. This is done
        // before the window opens and logs in.
        cloud.endpoints.host = untrusted.host_port();
        WindowRig rig;
        store_login(rig, true, "user", "pw", false);
        MainWindow &w = rig.open();
        w.Authorize();
        WAIT_COMPARE(rig.prompts.messages().size(), 1);
        QTest::qWait(200); // no second box for the same failure
        QCOMPARE(rig.prompts.messages().size(), 1);
        const QString text = rig.prompts.messages().first();
        QVERIFY2(text.startsWith("Ошибка SSL: ") && text.contains("self-signed"), qPrintable(text));
        // A failed TLS handshake has no HTTP status, so the text must not end in a code of 0.
        QVERIFY(!text.endsWith("Код: 0"));
        // The connection broke off during the handshake, so no request, and with it no login or
        // password, reached the server.
        QVERIFY(untrusted.requests().isEmpty());
    }

    // Takes one dialog through a chain of states. Each step starts from what the previous one
    // left, so the order of the blocks matters.
    void login_dialog_boxes()
    {
        WindowRig rig;
        store_login(rig, true, "saved", "pw", false);
        MainWindow &w = rig.open();
        Login_Dialog &dialog = *w.login_window();
        Server_Login_Dialog &form = dialog.form();
        QVERIFY(dialog.is_auto_login());
        QVERIFY(!form.lineEdit_server->isEnabled());
        dialog.show();
        save_shot(dialog, "login_dialog.png");
        dialog.hide();
        QCOMPARE(form.lineEdit_pass->echoMode(), QLineEdit::Password);
        // Unchecking the cloud clears the fields and unticks auto-login, not the stored flag.
        form.chkCloudOrvenn->setChecked(false);
        QVERIFY(dialog.login().isEmpty() && dialog.password().isEmpty() && dialog.server().isEmpty());
        QVERIFY(!dialog.is_auto_login());
        QVERIFY(!form.chk_auto_login->isEnabled());
        // The tick in the dialog and the stored flag are separate: clearing the tick along with
        // the cloud box must not switch off automatic login for the next start.
        QVERIFY(w.settings()->is_auto_login());
        // Empty fields: the box, and the dialog stays.
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        dialog.btn_auth_clicked();
        QCOMPARE(rig.prompts.messages(), QStringList{"Поля логина и пароля не могут быть пустыми"});
        QCOMPARE(accepted.count(), 0);
        // Checking it again refills from the settings page.
        form.chkCloudOrvenn->setChecked(true);
        QCOMPARE(dialog.login(), QStringLiteral("saved"));
        QCOMPARE(dialog.password(), QStringLiteral("pw"));
        QVERIFY(dialog.is_auto_login());
        QVERIFY(!form.chk_use_https->isEnabled());
        // A password automatic login could not keep: the box names the character, nothing is kept.
        const QByteArray stored = QSettings().value(auth_group + "password").toByteArray();
        // The password has two characters outside ASCII, ü and ß, and the box has to name the
        // first of them.
        dialog.set_login_params("saved", QStringLiteral("Grüße1"));
        // Drops the box about empty fields, so that the count of 1 below belongs to this attempt.
        rig.prompts.clear();
        dialog.btn_auth_clicked();
        QCOMPARE(rig.prompts.messages().size(), 1);
        QVERIFY2(rig.prompts.messages().first().contains("«ü»"), qPrintable(rig.prompts.messages().first()));
        QCOMPARE(accepted.count(), 0);
        QCOMPARE(w.settings()->password(), QStringLiteral("pw"));
        // Compares the raw stored bytes as well as the settings page, since either could change
        // without the other.
        QCOMPARE(QSettings().value(auth_group + "password").toByteArray(), stored);
        // Unticking by hand reaches the settings page at once.
        form.chk_auto_login->setChecked(false);
        QVERIFY(!w.settings()->is_auto_login());
        // The password is dropped together with the flag, so none is kept once automatic login is
        // off.
        QVERIFY(w.settings()->password().isEmpty());
    }

    void logout_clears_the_token_and_cookie()
    {
        CloudRig cloud;
        // The handler captures this by reference, so changing it later switches how the following
        // logins are treated without installing a new handler.
        bool logins_answered = true;
        cloud.server.set_handler([&](const HttpRequest &r) {
            if (r.target.contains("user-logout"))
                return HttpResponse{200, {}, {}, false};
            return HttpResponse{200, token_reply("the-token"), {}, !logins_answered};
        });
        WindowRig rig;
        store_login(rig, false, QString(), QString(), false);
        MainWindow &w = rig.open();
        // Registers two answers, one for each time the login action is triggered below.
        for (int i = 0; i < 2; ++i)
            rig.notices.answer([](QDialog &d) {
                auto &dialog = static_cast<Login_Dialog &>(d);
                dialog.set_login_params("user", "pw");
                dialog.btn_auth_clicked();
                return dialog.result();
            });
        QAction *login = window_action(w, "Авторизоваться на сервере (CTRL+W)");
        login->trigger();
        WAIT_VERIFY(w.is_cloud_authorized());
        const QUrl api(cloud.server.base());
        QCOMPARE(w.self_updater().manager().cookieJar()->cookiesForUrl(api).size(), 1);
        // A new login logs the old one out first; it stays unanswered, so what is seen is the logout.
        logins_answered = false;
        login->trigger();
        // The three requests are the first login, the logout and the second login, in that order.
        WAIT_COMPARE(cloud.server.requests().size(), 3);
        QVERIFY(cloud.server.requests()[1].target.contains("user-logout"));
        QVERIFY(cloud.server.requests()[2].target.contains("user-login"));
        // The second login has no reply yet, so an empty token and a missing cookie can only be
        // the work of the logout.
        QVERIFY(w.self_updater().get_jwt_token().isEmpty());
        QVERIFY(w.self_updater().manager().cookieJar()->cookiesForUrl(api).isEmpty());
        QVERIFY(!w.is_cloud_authorized());
    }

    void close_logs_out_without_reaching_the_window()
    {
        CloudRig cloud;
        cloud.answer_login(200, token_reply("t"));
        WindowRig rig;
        store_login(rig, true, "user", "pw", false);
        MainWindow &w = rig.open();
        w.Authorize();
        WAIT_VERIFY(w.is_cloud_authorized());
        w.close();
        // There is no wait between close() and this check, so the logout has to reach the server
        // before close() returns.
        QCOMPARE(cloud.server.requests().last().target, QByteArray("/?action=user-logout"));
        // The text still names the user: the logout made while closing does not update the window.
        QCOMPARE(w.user_text(), QStringLiteral("Пользователь user авторизован"));
    }

    // The real program file of the build, updated together with two data files.
    void update_of_the_real_program()
    {
        // Each update moves the whole program file over TLS: the sanitizers' build is large and slow.
        constexpr int update_limit_ms = 90000;
        CloudRig cloud;
        // Declared before the window rig, so it stays installed for as long as a window could ask
        // for a restart.
        StartingLauncher launcher;
        QTemporaryDir program;
        const QString exe = QDir(program.path()).filePath("configurator");
        // The update replaces files in a temporary folder, so it gets a copy and the build's own
        // program stays as it is.
        QVERIFY(QFile::copy(QStringLiteral(CONFIGURATOR_EXE), exe));
        const QByteArray old_build = read_file(exe);
        QVERIFY(!old_build.isEmpty());
        // Bytes after the image change the file but not what it runs.
        const QByteArray new_build = old_build + "\nnext build";
        FileService service;
        service.list = "[\"help.dat\",\"configurator\",\"presets.xml\"]";
        service.files = {{"configurator", new_build}, {"help.dat", "help 2"}, {"presets.xml", "<p/>"}};
        // presets.xml is listed and served but has no checksum here; its failure below comes from
        // a transfer that is cut short.
        service.md5s = {{"configurator", md5_of(new_build)}, {"help.dat", md5_of("help 2")}};
        cloud.server.set_handler([&](const HttpRequest &r) { return service.answer(r); });
        // Maps each name in the program folder to its content, hidden entries included, so a
        // leftover temporary file makes the comparison fail just as a changed program does. A
        // subfolder would appear with empty content.
        const auto installed = [&]() {
            QMap<QString, QByteArray> all;
            for (const QFileInfo &info :
                 QDir(program.path()).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
                all[info.fileName()] = read_file(info.filePath());
            return all;
        };
        const QMap<QString, QByteArray> before = installed();

        WindowRig rig;
        store_login(rig, false, QString(), QString(), false);
        // The window gets the name of the copied program and then its folder, so that the update
        // looks at the copy and not at the running test.
        MainWindow &w = rig.open(MainWindow::executable_name(exe));
        w.self_updater().set_folder(program.path());
        // Runs an update that has to fail and checks that it changed nothing. Before the first
        // update the folder holds only the program, so a new help.dat left behind would count as a
        // change too. A failed check leaves just this lambda, but QtTest still records the test as
        // failed.
        const auto update_and_fail = [&](const QString &why) {
            rig.prompts.clear();
            window_action(w, "Проверить обновления")->trigger();
            WAIT_COMPARE_WITH_TIMEOUT(rig.prompts.messages().size(), 1, update_limit_ms);
            QVERIFY2(rig.prompts.messages().first().startsWith("Обновление не выполнено: " + why),
                     qPrintable(rig.prompts.messages().first()));
            QCOMPARE(installed(), before);
            QVERIFY(!w.update_restart_box());
            // The progress box may outlast the error box for a moment; waiting for it to go lets
            // the next update start without one left over.
            WAIT_VERIFY(w.findChildren<QMessageBox *>("update_progress_box").isEmpty());
        };
        service.md5s["configurator"] = md5_of("another build");
        update_and_fail("файл configurator не совпадает с контрольной суммой сервера");
        // The right checksum is put back before the transfer is cut, so the second failure has a
        // single cause.
        service.md5s["configurator"] = md5_of(new_build);
        service.cut = QStringList{"presets.xml"};
        update_and_fail("файл presets.xml не загружен");
        QVERIFY(launcher.started.isEmpty());

        service.cut.clear();
        window_action(w, "Проверить обновления")->trigger();
        WAIT_VERIFY_WITH_TIMEOUT(w.update_restart_box(), update_limit_ms);
        QCOMPARE(w.update_restart_box()->text(),
                 QStringLiteral("Обновление выполнено.\nПриложение будет перезапущено."));
        QCOMPARE(read_file(exe), new_build);
        // The program was replaced by downloaded bytes, so its permission to run has to be set
        // again or carried over; without it the restart would fail.
        QVERIFY(QFileInfo(exe).isExecutable());
        QCOMPARE(read_file(QDir(program.path()).filePath("help.dat")), QByteArray("help 2"));
        QCOMPARE(read_file(QDir(program.path()).filePath("presets.xml")), QByteArray("<p/>"));
        w.update_restart_box()->button(QMessageBox::Ok)->click();
        // The click is handled directly: by the time it returns, the new program has been started
        // once and the window is closed.
        QCOMPARE(launcher.started, QStringList{exe});
        QVERIFY(!w.isVisible());

        // The next start finds the program as the service has it: no update is offered.
        MainWindow &next = rig.open(MainWindow::executable_name(exe));
        next.self_updater().set_folder(program.path());
        next.self_updater().remove_tmp_files(); // as the start in that folder does
        QVERIFY(!QFile::exists(exe + ".tmp.tmp"));
        // Forgets the requests of the updates before, so the loop at the end sees only those of
        // this check.
        cloud.server.clear();
        rig.prompts.clear();
        window_action(next, "Проверить обновления")->trigger();
        WAIT_VERIFY(next.findChildren<QMessageBox *>("update_progress_box").isEmpty());
        // Gives a box that comes late the time to appear before its absence is checked.
        QTest::qWait(50);
        QVERIFY(!next.update_restart_box());
        QVERIFY(rig.prompts.messages().isEmpty());
        // Only lists and checksums may be asked for; any other target would mean that a file was
        // downloaded although nothing has changed.
        for (const HttpRequest &r : cloud.server.requests())
            QVERIFY2(r.target.startsWith("/update/ls/") || r.target.startsWith("/update/md5/"),
                     r.target.constData());
    }

    void restart_that_cannot_start_keeps_the_window_open()
    {
        CloudRig cloud;
        StartingLauncher launcher;
        QTemporaryDir program;
        const QString exe = QDir(program.path()).filePath("configurator");
        {
            // The inner block closes the file at its end, so the old content is on disk before the
            // updater looks at it.
            QFile f(exe);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old build");
        }
        // Not a program this system can run.
        const QByteArray fresh = "new build";
        FileService service;
        service.list = "[\"configurator\"]";
        service.files = {{"configurator", fresh}};
        // The checksum matches, so the update itself succeeds and only the start of the new file
        // fails.
        service.md5s = {{"configurator", md5_of(fresh)}};
        cloud.server.set_handler([&](const HttpRequest &r) { return service.answer(r); });
        WindowRig rig;
        store_login(rig, false, QString(), QString(), false);
        MainWindow &w = rig.open();
        // The window is shown explicitly, so that its being visible at the end proves that it was
        // not closed.
        w.show();
        w.self_updater().set_folder(program.path());
        window_action(w, "Проверить обновления")->trigger();
        WAIT_VERIFY(w.update_restart_box());
        w.update_restart_box()->button(QMessageBox::Ok)->click();
        QVERIFY(launcher.started.isEmpty());
        QCOMPARE(rig.prompts.messages().size(), 1);
        QVERIFY(rig.prompts.messages().first().contains("не удалось перезапустить"));
        QVERIFY(w.isVisible());
    }

    // A 401 during an update gets its own text asking the user to log in, in place of a general
    // update error.
    void update_error_names_the_missing_login()
    {
        CloudRig cloud;
        cloud.server.set_handler([](const HttpRequest &) { return HttpResponse{401, {}, {}, false}; });
        WindowRig rig;
        store_login(rig, false, QString(), QString(), false);
        MainWindow &w = rig.open();
        QTemporaryDir program;
        w.self_updater().set_folder(program.path());
        window_action(w, "Проверить обновления")->trigger();
        WAIT_COMPARE(rig.prompts.messages(),
                     QStringList{"Пользователь не авторизован. Авторизируйтесь для возможности обновления"});
        WAIT_VERIFY(w.findChildren<QMessageBox *>("update_progress_box").isEmpty());
    }
};

// Creates the QApplication that the widgets need. The moc output is included below it because a
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestCloudWindow)
#include "test_cloud_window.moc"
