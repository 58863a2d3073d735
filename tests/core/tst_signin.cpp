// From the intro window to the main window, on both
// engines (the server store through the sign-in window's server button).
#include "AppPath.h"
#include "Puertos.h"
#include "SerialPort.h"
#include "TestStore.h"
#include "fEmpresasUsuarios.h"
#include "fOpciones.h"
#include "fSplash.h"
#include "frmContenedor.h"
#include "frmIntro.h"
#include "mAdministracion.h"
#include "mDisplay.h"
#include "mMenusAdministracion.h"
#include "mSesion.h"
#include "mVblesGlobales.h"
#include "mVentanas.h"
#include "msgbox.h"
#include "vbrt.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

// A pseudo-terminal standing in for the pole display.
struct PoleDisplay {
    // File descriptor of the pseudo-terminal's master side, from which the test reads what the
    // program sends to its port; it stays -1 when posix_openpt fails, and the destructor relies on
    // that to skip the close.
    int master = -1;
    // Device path of the slave side, which the test hands to the program as its display port; it
    // stays empty if any of the three setup calls fails, and welcomeOnThePoleDisplay checks for
    // that before it signs in.
    QString slave;
    // POSIX requires grantpt and unlockpt to succeed before the slave can be opened, so ptsname is
    // called only after both; a failure at any step leaves slave empty.
    PoleDisplay()
    {
        // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test
        // process.
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0)
            slave = QString::fromLocal8Bit(ptsname(master));
    }
    ~PoleDisplay()
    {
        if (master >= 0)
            ::close(master);
    }
    // Collects the bytes the program wrote until at least expected have arrived; a short or
    // missing write ends the loop after a 2-second silence, so the caller's QCOMPARE fails on the
    // shorter result instead of hanging.
    QByteArray read(int expected)
    {
        QByteArray got;
        while (got.size() < expected) {
            pollfd p{master, POLLIN, 0};
            // A result of zero means the 2000 ms wait passed with nothing to read, and a negative
            // result means poll failed; both stop the loop.
            if (::poll(&p, 1, 2000) <= 0)
                break;
            char buf[256];
            const ssize_t n = ::read(master, buf, sizeof buf);
            // Zero means end of file and a negative value is an error; either way no further bytes
            // can come.
            if (n <= 0)
                break;
            // Only the n bytes actually read are appended, so a 256-byte buffer serves writes of
            // any length across several rounds.
            got.append(buf, int(n));
        }
        return got;
    }
};

// Sees whether another window is on screen when one of ours goes away.
class CloseWatch : public QObject {
public:
    // Set by the test before the filter is installed, because eventFilter calls it on every Hide
    // without checking it.
    std::function<bool()> otherShown;
    int closes = 0;
    // Counts hides that happened while no other window was visible; the tests expect 0, which
    // means the next window was up before the watched one went.
    int alone = 0;
protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        // A window that is closed or deleted while shown is hidden first, so Hide catches both
        // kinds of departure.
        if (e->type() == QEvent::Hide) {
            ++closes;
            if (!otherShown())
                ++alone;
        }
        // Returning false passes the event on unchanged, so watching has no effect on the window
        // itself.
        return false;
    }
};

// The exact bytes expected on the display: one control byte, 19 bytes of the first text including
// its escaped byte, 12 spaces and the 10 bytes of "Bienvenido", 1 + 19 + 12 + 10 = 42, the count
// checked after reading.
const QByteArray kBienvenida = QByteArray("\x0c") + "Facturaci\xf3n Central" + QByteArray(12, ' ') + "Bienvenido";

}  // namespace

// Each test gets a fresh store with three more companies and six more users from init; the message
// boxes are answered Yes and logged, and the end-program hook is counted instead of ending the
// run.
class TstSignIn : public QObject {
    Q_OBJECT
    teststore::Target t_;
    // Empty temporary folder that serves as the application path whenever a test needs the local
    // store file to be absent; initTestCase checks that it was created.
    QTemporaryDir sinArchivo_;
    // Number of times the program asked to end; reset in init and expected to stay 0 when the
    // store cannot be opened.
    int ends_ = 0;
    // Texts of the messages shown, in order; hooks registered by tests append to it as well, so a
    // test can compare the order of warnings and window openings.
    QStringList log_;

    // The sign-in window on the test's store, as the program would get it.
    fSplash* abrirSplash()
    {
        // On SQLite the window opens the file found at the application path that init set; on the
        // server it opens nothing until the server button is clicked.
        fSplash& s = Ventana<fSplash>();
        if (teststore::mariadb()) {
            s.bConectarMySql->click();
            // The button's text changes only after a successful connection; returning nullptr lets
            // each caller's QVERIFY(s) fail instead of going on with an empty list.
            if (s.bConectarMySql->text() != QLatin1String("MySql Iniciado"))
                return nullptr;
        }
        // Messages from opening the window are dropped, so each test sees only those its own steps
        // cause.
        msgtest::clear();
        log_.clear();
        return &s;
    }
    // Returns the first item whose text matches exactly, case included, or nullptr when none does.
    static QListWidgetItem* entrada(QListWidget* l, const QString& texto)
    {
        const auto found = l->findItems(texto, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.first();
    }
    // Making an item current fires the window's own list handlers, which is how choosing a company
    // or user copies that row into the globals; a missing item fails the test through QVERIFY2
    // without touching the list.
    static void elegir(QListWidget* l, const QString& texto)
    {
        QListWidgetItem* it = entrada(l, texto);
        QVERIFY2(it, qPrintable("no entry " + texto));
        l->setCurrentItem(it);
    }
    // The administrator of the main company signs in with the ports typed.
    static void entrar(fSplash* s)
    {
        elegir(s->lstEmpresas, "EMPRESA PRINCIPAL");
        elegir(s->lstUsuarios, "ADMINISTRADOR");
        // "1234" is the seed administrator's password, as the first signIn row shows.
        s->tPassword->setText("1234");
        QTest::mouseClick(s->bContinuar, Qt::LeftButton);
    }

private slots:
    void initTestCase() { QVERIFY(sinArchivo_.isValid()); }

    void init()
    {
        ends_ = 0;
        log_.clear();
        // Every message box is answered Yes and its text logged; tests that need typed input
        // install their own hook.
        msgtest::install([this](const msgtest::Call& c) {
            log_ << c.text;
            return MsgResult::Yes;
        });
        // The hook counts end-program requests so that an error path cannot stop the test run.
        SetEndProgramHook([this](int) { ++ends_; });
        // Port 1 leads to a device that takes nothing, wherever the tests run.
        serialport::SetPortOverrideForTest("COM1", "/dev/null");
        // Clears the session globals so that a company, user or level left by an earlier test
        // cannot make one pass.
        ReiniciarVariablesGlobales();
        t_ = teststore::fresh();
        // If the store could not be made the test has already failed, and the inserts below would
        // only add noise.
        if (QTest::currentTestFailed())
            return;
        // On the server the local file must not be found, so the empty folder is the path and the
        // connection string comes through the splash hook; on SQLite the path is the store file's
        // folder.
        if (teststore::mariadb()) {
            SetAppPath(sinArchivo_.path());
            fSplash::SetTextoConexionServidorParaPruebas(t_.connectionString);
        } else {
            SetAppPath(QFileInfo(t_.sqlitePath).absolutePath());
        }
        using teststore::execRaw;
        // Company 2 fills every copied column so that companyAndUserValuesAreCopied can check each
        // one.
        execRaw(t_, "INSERT INTO empresas (codigo_emp, nombre_emp, identificacion_emp, direccion_emp, regimen_emp, "
                    "PieFactura1, PieFactura2, PieFactura3, PieFactura4, PieFactura5, PieFactura6, costeo_inventario, "
                    "consecutivo_compra, consecutivo_venta, prefijo_ncf, desde_ncf, hasta_ncf, consecutivo_ncf) VALUES "
                    "(2, 'SUCURSAL NORTE', '101-2', 'CALLE 2', 'NORMAL', 'p1', 'p2', 'p3', 'p4', 'p5', 'p6', "
                    "'UltimoPrecio', 0, 0, '', 0, 0, 0)");
        // The lower-case "promedioSimple" is not matched by the exact comparison, so choosing this
        // company brings up the costing warning.
        execRaw(t_, "INSERT INTO empresas (codigo_emp, nombre_emp, costeo_inventario, consecutivo_compra, consecutivo_venta) "
                    "VALUES (3, 'SIN COSTEO', 'promedioSimple', 0, 0)");
        // The doubled quote is SQL's escape for one, so the name stored and listed is O'HARA.
        execRaw(t_, "INSERT INTO empresas (codigo_emp, nombre_emp, costeo_inventario, consecutivo_compra, consecutivo_venta) "
                    "VALUES (4, 'O''HARA', 'PromedioSimple', 0, 0)");
        // The columns go company code, user code, name, password and level, as the tests read them
        // back: JEFE is user 20 of company 2 with password "j".
        execRaw(t_, "INSERT INTO usuarios VALUES (2, '20', 'JEFE', 'j', 'Administrador')");
        execRaw(t_, "INSERT INTO usuarios VALUES (2, '21', 'CAJERO', 'Abc', 'Asistente')");
        // Users 30 to 32 cover an empty password, a NULL one and one with a trailing blank,
        // matching the signIn rows that expect each to pass or fail.
        execRaw(t_, "INSERT INTO usuarios VALUES (3, '30', 'VACIO', '', 'Asistente')");
        execRaw(t_, "INSERT INTO usuarios VALUES (3, '31', 'NULO', NULL, 'Asistente')");
        execRaw(t_, "INSERT INTO usuarios VALUES (3, '32', 'BLANCO', 'clave ', 'Asistente')");
        // "Supervisor" is neither level word, and companyAndUserValuesAreCopied expects it to give
        // level 1, as for Asistente.
        execRaw(t_, "INSERT INTO usuarios VALUES (4, '40', 'D''ARCY', 'x', 'Supervisor')");
    }
    void cleanup()
    {
        // The intro, sign-in and main windows are deleted whether or not the test reached them, so
        // the next test's Ventana calls build new ones.
        delete VentanaAbierta<frmIntro>();
        delete VentanaAbierta<fSplash>();
        delete VentanaAbierta<frmContenedor>();
        // Drops any opener a test registered under "params" for the costing step.
        RegistrarAbridor("params", {});
        serialport::SetPortOverrideForTest("COM1", QString());
        serialport::SetPortOverrideForTest("COM7", QString());
        fSplash::SetTextoConexionServidorParaPruebas(QString());
        SetAppPath(QString());
        msgtest::uninstall();
        SetEndProgramHook(nullptr);
    }

    void introLeadsToSignInOnce_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("click") << "click";
        QTest::newRow("Enter") << "enter";
        QTest::newRow("timer") << "timer";
    }
    void introLeadsToSignInOnce()
    {
        QFETCH(QString, way);
        // Without the store file each sign-in window that opens says so once.
        SetAppPath(sinArchivo_.path());
        frmIntro* intro = &Ventana<frmIntro>();
        QCOMPARE(intro->Timer1->interval(), 3000);
        QVERIFY(intro->Timer1->isActive());
        // The interval as built is checked above; the test waits on a
        // shorter one, long enough for a click or a key to come first.
        const int espera = way == "timer" ? 100 : 1000;
        intro->Timer1->start(espera);
        intro->show();
        QVERIFY(QTest::qWaitForWindowExposed(intro));
        CloseWatch watch;
        watch.otherShown = [] { return VentanaAbierta<fSplash>() && VentanaAbierta<fSplash>()->isVisible(); };
        intro->installEventFilter(&watch);
        // A QPointer becomes null when the intro is deleted, which shows the window was destroyed
        // and not just hidden.
        QPointer<frmIntro> guard(intro);

        // Only a click, Enter or the timer should lead on; a letter key must leave the sign-in
        // window unopened.
        QTest::keyClick(intro, Qt::Key_A);  // other keys do nothing
        QVERIFY(!VentanaAbierta<fSplash>());
        // For the timer row nothing is sent, and the QTRY waits up to 1500 ms for the 100 ms timer
        // to open the window.
        if (way == "click")
            QTest::mouseClick(intro, Qt::LeftButton);
        else if (way == "enter")
            QTest::keyClick(intro, Qt::Key_Return);
        else
            QTRY_VERIFY_WITH_TIMEOUT(VentanaAbierta<fSplash>(), 1500);
        fSplash* s = VentanaAbierta<fSplash>();
        QVERIFY(s);
        QVERIFY(s->isVisible());
        // Deletion may be deferred to the event loop, so the check retries until the pointer
        // clears.
        QTRY_VERIFY(!guard);
        QVERIFY(!VentanaAbierta<frmIntro>());
        QCOMPARE(watch.alone, 0);  // the sign-in window was up before the intro went
        // Past the timer's interval nothing more happens.
        QTest::qWait(espera + 300);
        // After waiting past the interval the same window is still the open one: the timer did not
        // open a second.
        QCOMPARE(VentanaAbierta<fSplash>(), s);
        // The one message is the store error from the single sign-in window, since the folder has
        // no store file.
        QCOMPARE(msgtest::calls().size(), 1);
        QVERIFY(msgtest::texts()[0].startsWith("Error inesperado N° "));
    }

    // The intro shows the program's name and its tag line, no web address.
    void introShowsNameAndTagLine()
    {
        SetAppPath(sinArchivo_.path());
        frmIntro& intro = Ventana<frmIntro>();
        // Stopped so the timer cannot open the sign-in window while the labels are checked.
        intro.Timer1->stop();
        QCOMPARE(intro.Label1->text(), QString("Tarvik 1.0 Beta"));
        QCOMPARE(intro.Label2->text(), QString::fromUtf8("Software para la Administración de Negocios"));
        CerrarVentana(&intro);
    }

    void localStoreOpensWhenCreated()
    {
        if (teststore::mariadb())
            QSKIP("the local file is SQLite");
        fSplash& s = Ventana<fSplash>();
        QVERIFY(msgtest::calls().isEmpty());
        QCOMPARE(s.bConectarAccess->text(), QString("Access Iniciado"));
        QVERIFY(!s.bConectarAccess->isEnabled());
        QVERIFY(!s.bConectarMySql->isEnabled());
        // The seed company plus the three added in init make 4.
        QCOMPARE(s.lstEmpresas->count(), 4);
        QVERIFY(entrada(s.lstEmpresas, "EMPRESA PRINCIPAL"));
        // The user list stays empty until a company is chosen.
        QCOMPARE(s.lstUsuarios->count(), 0);
        QCOMPARE(s.txtCOM->text(), QString("1"));
        QCOMPARE(s.txtLPT->text(), QString("LPT1"));
        QCOMPARE(s.tPassword->echoMode(), QLineEdit::Password);
    }

    void missingLocalFileThenServer()
    {
        SetAppPath(sinArchivo_.path());
        // A server address on port 1, where nothing listens, so that on SQLite the server button
        // fails in a known way.
        if (!teststore::mariadb())
            fSplash::SetTextoConexionServidorParaPruebas(
                "DRIVER={MySQL ODBC 3.51 Driver};SERVER=127.0.0.1;PORT=1;DATABASE=Inventario;UID=root;PWD=;OPTION=18475");
        fSplash& s = Ventana<fSplash>();
        // One critical message for the missing file, and the program does not end: the window
        // stays for another connection.
        QCOMPARE(msgtest::calls().size(), 1);
        QVERIFY(msgtest::texts()[0].startsWith("Error inesperado N° "));
        QCOMPARE(msgtest::calls()[0].style, MsgStyle::Critical);
        QCOMPARE(s.lstEmpresas->count(), 0);
        QVERIFY(s.bConectarAccess->isEnabled());
        QVERIFY(s.bConectarMySql->isEnabled());
        QCOMPARE(ends_, 0);

        // The connection section offers the server button.
        QVERIFY(!s.bConectarMySql->isVisibleTo(&s));
        // The height with the connection section folded, compared after the section is opened.
        const int folded = s.height();
        s.bConexion->click();
        QVERIFY(s.bConectarMySql->isVisibleTo(&s));
        QVERIFY(s.txtCOM->isVisibleTo(&s));
        QVERIFY(s.height() > folded);

        msgtest::clear();
        QTest::mouseClick(s.bConectarMySql, Qt::LeftButton);
        // On the server the click connects and the four companies appear; on SQLite the connection
        // is refused.
        if (teststore::mariadb()) {
            QVERIFY(msgtest::calls().isEmpty());
            QCOMPARE(s.bConectarMySql->text(), QString("MySql Iniciado"));
            QVERIFY(!s.bConectarMySql->isEnabled());
            QVERIFY(!s.bConectarAccess->isEnabled());
            QCOMPARE(s.lstEmpresas->count(), 4);
        } else {
            // Nothing listens on that port: one Spanish message, not the engine's words.
            const QStringList shown = msgtest::texts();
            QCOMPARE(shown.size(), 1);
            // 200\d accepts any error number from 2000 to 2009, so the check does not depend on
            // which refusal code the client reports.
            static const QRegularExpression kNoConecta(
                "^Error No: 200\\d\\. No se pudo conectar con el servidor de la base de datos\\. Verifique que el servidor "
                "esté en marcha y que esta estación llegue a él por la red, e inténtelo de nuevo$");
            QVERIFY2(kNoConecta.match(shown[0]).hasMatch(), qPrintable(shown[0]));
            QCOMPARE(s.lstEmpresas->count(), 0);
            QVERIFY(s.bConectarMySql->isEnabled());
        }
    }

    void signIn_data()
    {
        QTest::addColumn<QString>("empresa");
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("message");  // "" when the main window opens
        // The rows show that passwords compare case by case and blank by blank, that empty matches
        // empty but NULL does not, and that apostrophes in names do not break the lookup.
        QTest::newRow("seed user") << "EMPRESA PRINCIPAL" << "ADMINISTRADOR" << "1234" << "";
        QTest::newRow("other case") << "SUCURSAL NORTE" << "CAJERO" << "abc" << "Password Incorrecto";
        QTest::newRow("trailing blank typed") << "EMPRESA PRINCIPAL" << "ADMINISTRADOR" << "1234 " << "Password Incorrecto";
        QTest::newRow("trailing blank stored") << "SIN COSTEO" << "BLANCO" << "clave" << "Password Incorrecto";
        QTest::newRow("trailing blank both") << "SIN COSTEO" << "BLANCO" << "clave " << "";
        QTest::newRow("empty stored, empty typed") << "SIN COSTEO" << "VACIO" << "" << "";
        QTest::newRow("empty stored, typed") << "SIN COSTEO" << "VACIO" << "x" << "Password Incorrecto";
        QTest::newRow("Null stored, empty typed") << "SIN COSTEO" << "NULO" << "" << "Password Incorrecto";
        QTest::newRow("apostrophe in names") << "O'HARA" << "D'ARCY" << "x" << "";
        QTest::newRow("no user chosen") << "EMPRESA PRINCIPAL" << "" << "1234" << "Seleccione el usuario";
    }
    void signIn()
    {
        QFETCH(QString, empresa);
        QFETCH(QString, usuario);
        QFETCH(QString, clave);
        QFETCH(QString, message);
        fSplash* s = abrirSplash();
        QVERIFY(s);
        QPointer<fSplash> guard(s);
        elegir(s->lstEmpresas, empresa);
        if (!usuario.isEmpty())
            elegir(s->lstUsuarios, usuario);
        msgtest::clear();
        s->tPassword->setText(clave);
        QTest::mouseClick(s->bContinuar, Qt::LeftButton);
        // The ports typed in the connection section are copied at Continue whatever the outcome;
        // "1" and "LPT1" are the defaults the fields start with.
        QCOMPARE(gPuertoCOM, QString("1"));
        QCOMPARE(gPuertoLPT, QString("LPT1"));
        if (message.isEmpty()) {
            QVERIFY2(msgtest::calls().isEmpty(), qPrintable(msgtest::texts().join(" | ")));
            frmContenedor* m = VentanaAbierta<frmContenedor>();
            QVERIFY(m);
            QVERIFY(m->isVisible());
            QVERIFY(m->isMaximized());
            QVERIFY(!VentanaAbierta<fSplash>());
            QTRY_VERIFY(!guard);
            QCOMPARE(gNombreEmp, empresa);
            QCOMPARE(gNombreUsu, usuario);
            QVERIFY(gSesionIniciada);
        } else {
            QVERIFY(!gSesionIniciada);
            QCOMPARE(msgtest::texts(), QStringList{message});
            QCOMPARE(msgtest::calls()[0].style, MsgStyle::Exclamation);
            QVERIFY(!VentanaAbierta<frmContenedor>());
            QCOMPARE(VentanaAbierta<fSplash>(), s);
            // Any number of tries.
            QTest::mouseClick(s->bContinuar, Qt::LeftButton);
            // A second click gives the same refusal again, 2 messages in all, so a wrong try does
            // not lock the window.
            QCOMPARE(msgtest::calls().size(), 2);
        }
    }

    void companyAndUserValuesAreCopied()
    {
        fSplash* s = abrirSplash();
        QVERIFY(s);
        elegir(s->lstEmpresas, "SUCURSAL NORTE");
        QCOMPARE(gCodigoEmp, QString("2"));
        QCOMPARE(gNombreEmp, QString("SUCURSAL NORTE"));
        QCOMPARE(gIdentificacionEmp, QString("101-2"));
        QCOMPARE(gDireccionEmp, QString("CALLE 2"));
        QCOMPARE(gRegimenEmp, QString("NORMAL"));
        for (int i = 1; i <= 6; ++i)
            QCOMPARE(gPieFactura[i], QString("p%1").arg(i));
        // "UltimoPrecio" on company 2 gives method 2; companyWithoutCostingMethod relies on that
        // value staying when the next company has none.
        QCOMPARE(gCosteoInventario, 2);
        QStringList users;
        for (int i = 0; i < s->lstUsuarios->count(); ++i)
            users << s->lstUsuarios->item(i)->text();
        users.sort();
        QCOMPARE(users, QStringList({"CAJERO", "JEFE"}));
        elegir(s->lstUsuarios, "CAJERO");
        QCOMPARE(gCodigoUsu, QString("21"));
        QCOMPARE(gNombreUsu, QString("CAJERO"));
        QCOMPARE(gPasswordUsu, QString());  // kept as typed: never held
        // Asistente gives level 1 and Administrador, as for JEFE below, gives 0.
        QCOMPARE(gNivelUsu, 1);
        elegir(s->lstUsuarios, "JEFE");
        QCOMPARE(gNivelUsu, 0);
        // A level that is neither word never makes an administrator.
        elegir(s->lstEmpresas, "O'HARA");
        // D'ARCY has level "Supervisor", and the expected level 1 is the one Asistente gets.
        elegir(s->lstUsuarios, "D'ARCY");
        QCOMPARE(gNivelUsu, 1);
        QVERIFY(msgtest::calls().isEmpty());
    }

    void userMovedToByKeyboard()
    {
        fSplash* s = abrirSplash();
        QVERIFY(s);
        s->show();
        QVERIFY(QTest::qWaitForWindowExposed(s));
        elegir(s->lstEmpresas, "SUCURSAL NORTE");
        QListWidget* l = s->lstUsuarios;
        // The click lands at the centre of JEFE's row inside the viewport, as a clerk's mouse
        // would.
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(entrada(l, "JEFE")).center());
        QCOMPARE(gCodigoUsu, QString("20"));
        QCOMPARE(gNivelUsu, 0);
        l->setFocus();
        // The key is chosen from the rows' actual order, so the test holds however the list is
        // sorted.
        QTest::keyClick(l, l->row(entrada(l, "CAJERO")) > l->row(entrada(l, "JEFE")) ? Qt::Key_Down : Qt::Key_Up);
        QCOMPARE(l->currentItem()->text(), QString("CAJERO"));
        QCOMPARE(gCodigoUsu, QString("21"));
        QCOMPARE(gNivelUsu, 1);
        s->tPassword->setText("Abc");
        QTest::mouseClick(s->bContinuar, Qt::LeftButton);
        QVERIFY(VentanaAbierta<frmContenedor>());
        QCOMPARE(gNombreUsu, QString("CAJERO"));
        QCOMPARE(gNivelUsu, 1);
        // Focus landing on a list selects nothing and so looks nothing up.
        QVERIFY2(msgtest::calls().isEmpty(), qPrintable(msgtest::texts().join(" | ")));
    }

    void focusChoosesNothingThatLooksChosen()
    {
        fSplash* s = abrirSplash();
        QVERIFY(s);
        s->show();
        s->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s));
        for (QListWidget* l : {s->lstEmpresas, s->lstUsuarios}) {
            if (l == s->lstUsuarios) {
                elegir(s->lstEmpresas, "EMPRESA PRINCIPAL");
                // EMPRESA PRINCIPAL has only its seed user, so one row is listed.
                QCOMPARE(l->count(), 1);
            }
            l->setFocus(Qt::TabFocusReason);
            QVERIFY(l->hasFocus());
            // The row a list draws as its own is the chosen one, or none.
            QVERIFY2(!l->currentItem() || l->currentItem()->isSelected(), qPrintable(l->objectName()));
        }
        // After focus alone no user counts as chosen, so Continue must ask for one.
        s->tPassword->setText("1234");
        QTest::mouseClick(s->bContinuar, Qt::LeftButton);
        QCOMPARE(msgtest::texts(), QStringList{"Seleccione el usuario"});
        // With no current row, Down moves to the only one and chooses it, which copies
        // ADMINISTRADOR into the globals.
        QTest::keyClick(s->lstUsuarios, Qt::Key_Down);
        QVERIFY(s->lstUsuarios->currentItem() && s->lstUsuarios->currentItem()->isSelected());
        QCOMPARE(gNombreUsu, QString("ADMINISTRADOR"));
        QTest::mouseClick(s->bContinuar, Qt::LeftButton);
        QVERIFY(VentanaAbierta<frmContenedor>());
    }

    void otherCompanyAfterAUser()
    {
        fSplash* s = abrirSplash();
        QVERIFY(s);
        elegir(s->lstEmpresas, "EMPRESA PRINCIPAL");
        elegir(s->lstUsuarios, "ADMINISTRADOR");
        QCOMPARE(gCodigoUsu, QString("1"));
        elegir(s->lstEmpresas, "SUCURSAL NORTE");
        QCOMPARE(gCodigoEmp, QString("2"));
        // The list now shows company 2's two users, yet gCodigoUsu keeps "1" from before; Continue
        // still refuses, because no user in the new list is chosen.
        QCOMPARE(s->lstUsuarios->count(), 2);
        QVERIFY(!entrada(s->lstUsuarios, "ADMINISTRADOR"));
        QCOMPARE(gCodigoUsu, QString("1"));  // until a user is chosen again
        s->tPassword->setText("1234");
        QTest::mouseClick(s->bContinuar, Qt::LeftButton);
        QCOMPARE(msgtest::texts(), QStringList{"Seleccione el usuario"});
        QVERIFY(!VentanaAbierta<frmContenedor>());
    }

    void companyWithoutCostingMethod()
    {
        fSplash* s = abrirSplash();
        QVERIFY(s);
        // Replaces the options window with a log line taken at the moment it would open, recording
        // how many users the list showed then.
        RegistrarAbridor("params", [this, s] {
            log_ << QString("fOpciones, %1 users listed").arg(s->lstUsuarios->count());
        });
        elegir(s->lstEmpresas, "SUCURSAL NORTE");
        QCOMPARE(gCosteoInventario, 2);
        // The warning and the opener run while the list is refilled; the log below shows their
        // order.
        elegir(s->lstEmpresas, "SIN COSTEO");  // "promedioSimple": the words are compared exactly
        // The warning, then the options window, while the list still shows
        // the earlier company's users; the new ones come after it closes.
        QCOMPARE(log_, QStringList({"Seleccione un método para el costeo del inventario antes de realizar cualquier operación",
                                    "fOpciones, 2 users listed"}));
        // The costing warning is an exclamation, and gCosteoInventario keeps 2 because the new
        // company gives none.
        QCOMPARE(msgtest::calls()[0].style, MsgStyle::Exclamation);
        QCOMPARE(gCosteoInventario, 2);  // kept from before
        QCOMPARE(gCodigoEmp, QString("3"));
        // Company 3 lists VACIO, NULO and BLANCO.
        QCOMPARE(s->lstUsuarios->count(), 3);
        elegir(s->lstUsuarios, "VACIO");
        // VACIO has an empty password and the field is empty, so sign-in proceeds past the
        // warning.
        QTest::mouseClick(s->bContinuar, Qt::LeftButton);
        QVERIFY(VentanaAbierta<frmContenedor>());  // sign-in can go on
    }

    // Nobody has signed in yet: the options window that a company without a
    // costing method opens lets in only an administrator of that company,
    // whatever user the list shows chosen.
    void optionsGateBeforeSignIn_data()
    {
        // JEFE belongs to company 2 and CAJERO is an Asistente of it; choosing either first must
        // not open the door of company 3.
        QTest::addColumn<QString>("antes");  // a user of SUCURSAL NORTE chosen first, or none
        QTest::addColumn<QString>("respuesta");
        QTest::addColumn<QString>("mensaje");  // after the costing warning; "" when the door opens
        const QString incorrecta = "Clave incorrecta";
        QTest::newRow("vacía") << "" << "" << incorrecta;
        QTest::newRow("equivocada") << "" << "otra" << incorrecta;
        QTest::newRow("otra mayúscula") << "" << "adm3" << incorrecta;
        QTest::newRow("de otra empresa") << "" << "j" << incorrecta;
        QTest::newRow("administradora") << "" << "Adm3" << "";
        QTest::newRow("jefe de otra empresa elegido") << "JEFE" << "j" << incorrecta;
        QTest::newRow("cajero elegido") << "CAJERO" << "Abc" << "No tiene los privilegios para ejecurtar la acción";
    }
    void optionsGateBeforeSignIn()
    {
        QFETCH(QString, antes);
        QFETCH(QString, respuesta);
        QFETCH(QString, mensaje);
        // JEFA, an administrator of company 3 with password "Adm3", is the only answer expected to
        // open the door; "adm3" shows the case counts.
        teststore::execRaw(t_, "INSERT INTO usuarios VALUES (3, '33', 'JEFA', 'Adm3', 'Administrador')");
        fSplash* s = abrirSplash();
        QVERIFY(s);
        // The second hook supplies respuesta whenever a message asks for input.
        msgtest::install(
            [this](const msgtest::Call& c) {
                log_ << c.text;
                return MsgResult::Yes;
            },
            [respuesta](const msgtest::Call&) { return respuesta; });
        RegistrarMenusAdministracion();
        bool abierta = false;
        // When the user window opens the flag is set and the window closed at once, so the flow
        // returns to the test.
        fEmpresasUsuarios::alMostrar = [&](fEmpresasUsuarios& w) {
            abierta = true;
            w.bCerrar->click();
        };
        // The options window presses its users button and closes, so the door is tried without a
        // person clicking.
        fOpciones::alMostrar = [](fOpciones& o) {
            o.bAbrirEmpresasUsuarios->click();
            o.close();
        };
        if (!antes.isEmpty()) {
            elegir(s->lstEmpresas, "SUCURSAL NORTE");
            elegir(s->lstUsuarios, antes);
        }
        log_.clear();
        elegir(s->lstEmpresas, "SIN COSTEO");
        // Both hooks are cleared right after the company choice, so no later window in this run is
        // driven by them.
        fEmpresasUsuarios::alMostrar = {};
        fOpciones::alMostrar = {};
        QStringList esperados{"Seleccione un método para el costeo del inventario antes de realizar cualquier operación"};
        if (!mensaje.isEmpty())
            esperados << mensaje;
        QCOMPARE(log_, esperados);
        // The user window opened exactly when no refusal followed the warning.
        QCOMPARE(abierta, mensaje.isEmpty());
        QVERIFY(!gSesionIniciada);
    }

    void enterInPasswordSignsInOnce()
    {
        fSplash* s = abrirSplash();
        QVERIFY(s);
        s->show();
        QVERIFY(QTest::qWaitForWindowExposed(s));
        elegir(s->lstEmpresas, "EMPRESA PRINCIPAL");
        elegir(s->lstUsuarios, "ADMINISTRADOR");
        s->tPassword->setFocus();
        QTest::keyClicks(s->tPassword, "12");
        // With only "12" typed, Return refuses and leaves the text in the field.
        QTest::keyClick(s->tPassword, Qt::Key_Return);
        QCOMPARE(msgtest::texts(), QStringList{"Password Incorrecto"});
        // keyClicks appends, so the field now reads "1234": a wrong try does not clear what was
        // typed.
        QTest::keyClicks(s->tPassword, "34");
        QCOMPARE(s->tPassword->text(), QString("1234"));
        msgtest::clear();
        CloseWatch watch;
        watch.otherShown = [] { return VentanaAbierta<frmContenedor>() && VentanaAbierta<frmContenedor>()->isVisible(); };
        s->installEventFilter(&watch);
        // The keypad Enter key signs in as Return does, with no message.
        QTest::keyClick(s->tPassword, Qt::Key_Enter);
        QVERIFY(msgtest::calls().isEmpty());
        QVERIFY(VentanaAbierta<frmContenedor>());
        QCOMPARE(watch.alone, 0);  // the main window was up before the sign-in window went
    }

    void escapePressesSalir()
    {
        fSplash* s = abrirSplash();
        QVERIFY(s);
        s->show();
        QVERIFY(QTest::qWaitForWindowExposed(s));
        QPointer<fSplash> guard(s);
        // Escape is sent to a list, not to a button, yet it closes the sign-in window with no main
        // window.
        QTest::keyClick(s->lstEmpresas, Qt::Key_Escape);
        QVERIFY(!VentanaAbierta<fSplash>());
        QTRY_VERIFY(!guard);
        QVERIFY(!VentanaAbierta<frmContenedor>());
    }

    void welcomeOnThePoleDisplay_data()
    {
        QTest::addColumn<bool>("typedPath");
        QTest::newRow("port 1") << false;
        QTest::newRow("device path typed") << true;
    }
    void welcomeOnThePoleDisplay()
    {
        QFETCH(bool, typedPath);
        PoleDisplay d;
        QVERIFY(!d.slave.isEmpty());
        fSplash* s = abrirSplash();
        QVERIFY(s);
        // The slave path is reached either typed in the port field or through the override of port
        // 1, the field's default.
        if (typedPath)
            s->txtCOM->setText(d.slave);
        else
            serialport::SetPortOverrideForTest("COM1", d.slave);
        entrar(s);
        QVERIFY(VentanaAbierta<frmContenedor>());
        // Reads exactly the expected length, so trailing bytes beyond it would not be seen here.
        const QByteArray got = d.read(kBienvenida.size());
        QCOMPARE(got, kBienvenida);
        QCOMPARE(got.size(), 42);  // the clear code and 41 characters
    }

    // A display port that names no device still signs in, and the clerk is
    // told right then, once; what the port names is left as it was. No port
    // at all says nothing.
    void missingPortStillSignsIn_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("razon");
        QTest::newRow("no such port") << "" << "7" << "no existe";
        QTest::newRow("not a number") << "" << "COM" << "no es un puerto ni un dispositivo de caracteres";
        QTest::newRow("empty") << "" << "" << "";
        QTest::newRow("no such device") << "" << "/dev/no-such-display" << "no existe";
        QTest::newRow("the store's file") << "almacén" << "" << "es un archivo común, no un dispositivo";
        QTest::newRow("a file") << "archivo" << "" << "es un archivo común, no un dispositivo";
        QTest::newRow("a folder") << "carpeta" << "" << "es una carpeta, no un dispositivo";
    }
    void missingPortStillSignsIn()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, port);
        QFETCH(QString, razon);
        QTemporaryDir dir;
        // For the file and folder rows the port is a path of that kind built in dir; the store row
        // uses the test's store file.
        if (!tipo.isEmpty())
            port = puertos::puertoNoDispositivo(tipo, dir, t_);
        // Port 7 is overridden to a path in dir that does not exist; the check further down shows
        // opening it did not create it.
        serialport::SetPortOverrideForTest("COM7", dir.filePath("ttyS6"));
        if (QTest::currentTestFailed())
            return;
        // The value puertos::huella gives for the port before sign-in, compared after the display
        // lines to show they left the path unchanged.
        const QByteArray antes = puertos::huella(port);
        fSplash* s = abrirSplash();
        QVERIFY(s);
        s->txtCOM->setText(port);
        s->txtLPT->setText("LPT2");
        entrar(s);
        QVERIFY(VentanaAbierta<frmContenedor>());
        QCOMPARE(gPuertoCOM, port);
        QCOMPARE(gPuertoLPT, QString("LPT2"));
        // The first sale's lines do not tell it again.
        EnviarADisplay("$ 1,180.00 CEMENTO");
        // Two display lines of a sale follow; the message count below stays at one, so only the
        // sign-in reports the port.
        EnviarADisplay("TOTAL $ 1,180.00");
        if (!tipo.isEmpty())
            QCOMPARE(puertos::huella(port), antes);
        QVERIFY(!QFileInfo::exists(dir.filePath("ttyS6")));
        // An empty port means no display, and nothing is said.
        if (razon.isEmpty()) {
            QVERIFY2(msgtest::calls().isEmpty(), qPrintable(msgtest::texts().join(" | ")));
            return;
        }
        // The text names the port as typed and the reason from the row.
        QCOMPARE(msgtest::texts(),
                 QStringList{"El visor de cliente no se puede usar: el puerto «" + port + "» " + razon
                             + ". Las ventas y las compras siguen sin visor; para usarlo, escriba el puerto correcto en "
                               "«Conexión» al iniciar la sesión, o déjelo en blanco si no hay visor."});
        QCOMPARE(msgtest::calls()[0].style, MsgStyle::Exclamation);
    }

    // Signing in again with the same port tells it again: the clerk typed
    // it anew, wrongly once more.
    void portToldAgainAtTheNextSignIn()
    {
        // Two sign-ins in a row with the same wrong port, each expected to report it once.
        for (int vez = 1; vez <= 2; ++vez) {
            // The program signs in once a run: the store is closed so that a
            // second window can open it.
            if (vez == 2)
                Conexion().Close();
            // abrirSplash clears log_, so each round counts only its own messages.
            fSplash* s = abrirSplash();
            QVERIFY(s);
            s->txtCOM->setText("/dev/no-such-display");
            entrar(s);
            QVERIFY(VentanaAbierta<frmContenedor>());
            QCOMPARE(log_.size(), 1);
            QVERIFY(log_[0].contains("«/dev/no-such-display» no existe"));
            // The next round needs the old sign-in window gone, so that Ventana builds a new one.
            QTRY_VERIFY(!VentanaAbierta<fSplash>());
        }
    }
};

QTEST_MAIN(TstSignIn)
#include "tst_signin.moc"
