// The password as the store holds it: a sign-in takes one that an earlier
// version kept as typed and stores its hash, with no trace of the typed
// text left in the file; a change of the signed-in user's password or
// level, or the user's removal, counts at once at the administrator doors.
#include "Administracion.h"
#include "AppPath.h"
#include "Claves.h"
#include "Prueba.h"
#include "SerialPort.h"
#include "fEmpresasUsuarios.h"
#include "fOpciones.h"
#include "fRetiroRegistros.h"
#include "fSplash.h"
#include "frmContenedor.h"
#include "mSesion.h"
#include "mVentanas.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kPrivilegios = "No tiene los privilegios para ejecurtar la acción";
const QString kPregunta =
    "Esta operación es irreversible, se recomienda realizar copia de seguridad. Si continua, las Facturas eliminadas no podrán ser "
    "recuperadas. Está seguro?";
const QString kHecho = "Se han eliminado todas las Facturas seleccionadas";

void escribir(QLineEdit* t, const QString& s)
{
    t->clear();
    QTest::keyClicks(t, s);
}

QString clave(const teststore::Target& t, const QString& usuario = "1")
{
    return teststore::scalarRaw(t, "SELECT password_usu FROM usuarios WHERE codigo_usu = '" + usuario + "'").toString();
}

// The signed-in administrator's own row in the user window, in edit mode.
void editarseASiMismo(fEmpresasUsuarios& w)
{
    w.Form_Load();
    adm::elegir(w.lstEmpresas, "EMPRESA PRINCIPAL");
    adm::elegir(w.lstUsuarios, "ADMINISTRADOR");
    w.bEditarUsuario->click();
}

// Whether a door asked for the password.
bool pidioClave()
{
    for (const auto& c : msgtest::calls())
        if (c.input)
            return true;
    return false;
}

}  // namespace

class TstSecretos : public Prueba {
    Q_OBJECT
    QTemporaryDir sinArchivo_;

private slots:
    void cleanup()
    {
        delete VentanaAbierta<fSplash>();
        delete VentanaAbierta<frmContenedor>();
        fEmpresasUsuarios::alMostrar = {};
        serialport::SetPortOverrideForTest("COM1", QString());
        fSplash::SetTextoConexionServidorParaPruebas(QString());
        SetAppPath(QString());
        Prueba::cleanup();
    }

    // A password an earlier version kept as typed: refused when mistyped,
    // accepted when right and stored as its hash at that moment; neither
    // the session nor the file keeps the typed text.
    void inicioConClaveSinCifrar()
    {
        TESTSTORE_FRESH(t);
        teststore::execRawAsBefore(t, {"UPDATE usuarios SET password_usu = 'Clave-Plana-9'"});
        if (QTest::currentTestFailed())
            return;
        serialport::SetPortOverrideForTest("COM1", "/dev/null");
        if (teststore::mariadb()) {
            SetAppPath(sinArchivo_.path());
            fSplash::SetTextoConexionServidorParaPruebas(t.connectionString);
        } else {
            SetAppPath(QFileInfo(t.sqlitePath).absolutePath());
            QVERIFY(teststore::fileBytes(t).contains("Clave-Plana-9"));
        }
        fSplash& s = Ventana<fSplash>();
        if (teststore::mariadb())
            s.bConectarMySql->click();
        adm::elegir(s.lstEmpresas, "EMPRESA PRINCIPAL");
        adm::elegir(s.lstUsuarios, "ADMINISTRADOR");
        QCOMPARE(gPasswordUsu, QString());
        msgtest::clear();
        s.tPassword->setText("clave-plana-9");
        s.bContinuar->click();
        QCOMPARE(msgtest::texts(), QStringList{"Password Incorrecto"});
        QCOMPARE(clave(t), QString("Clave-Plana-9"));

        msgtest::clear();
        s.tPassword->setText("Clave-Plana-9");
        s.bContinuar->click();
        QVERIFY2(msgtest::texts().isEmpty(), qPrintable(msgtest::texts().join(" | ")));
        QVERIFY(gSesionIniciada);
        QVERIFY(VentanaAbierta<frmContenedor>());
        const QString hash = clave(t);
        QVERIFY2(claves::EsCifrada(hash) && claves::Coincide("Clave-Plana-9", hash), qPrintable(hash));
        QCOMPARE(gPasswordUsu, hash);
        if (!teststore::mariadb())
            QVERIFY(!teststore::fileBytes(t).contains("Clave-Plana-9"));
    }

    // The administrator changes the password in the user window: at once the
    // new one opens the doors and the old one no longer does, at the invoice
    // removal and at the options window alike.
    void puertaTrasCambiarLaClave()
    {
        TESTSTORE_OPEN_FRESH(t);
        adm::factura(t, true, 1, 5);
        adm::sesion();
        adm::responder();
        fEmpresasUsuarios w;
        editarseASiMismo(w);
        escribir(w.txtUsuarios[3], "Nueva-Clave-5");
        escribir(w.tPassword, "Nueva-Clave-5");
        w.bActualizarUsuario->click();
        QCOMPARE(adm::mensajes(), QStringList{"Al usuario se le ha asignado el nivel Administrador"});
        QVERIFY(adm::claveGuardada(t, "codigo_usu = '1'", "Nueva-Clave-5"));
        if (!teststore::mariadb())
            QVERIFY(!teststore::fileBytes(t).contains("Nueva-Clave-5"));

        fRetiroRegistros r;
        r.Form_Load();
        r.tEliminarFactura[0]->setText("5");
        r.tEliminarFactura[1]->setText("5");
        r.tEliminarFactura[2]->setText("1");
        for (int i = 0; i < 3; ++i)
            r.tEliminarFactura_LostFocus(i);
        adm::responder(MsgResult::Yes, "1234");
        r.bEliminarFactura[1]->click();
        QCOMPARE(adm::mensajes(), QStringList{"Clave incorrecta"});
        QCOMPARE(adm::facturas(t, true, 1), QString("1/1/1"));
        adm::responder(MsgResult::Yes, "Nueva-Clave-5");
        r.bEliminarFactura[1]->click();
        QCOMPARE(adm::mensajes(), (QStringList{kPregunta, kHecho}));
        QCOMPARE(adm::facturas(t, true, 1), QString("0/0/0"));

        int abierta = 0;
        fEmpresasUsuarios::alMostrar = [&](fEmpresasUsuarios& e) {
            ++abierta;
            e.reject();
        };
        fOpciones o;
        adm::responder(MsgResult::Yes, "1234");
        o.bAbrirEmpresasUsuarios->click();
        QCOMPARE(adm::mensajes(), QStringList{"Clave incorrecta"});
        QCOMPARE(abierta, 0);
        adm::responder(MsgResult::Yes, "Nueva-Clave-5");
        o.bAbrirEmpresasUsuarios->click();
        QCOMPARE(adm::mensajes(), QStringList());
        QCOMPARE(abierta, 1);
    }

    // A lower level saved for the signed-in user, or the user's row removed
    // on another workstation: the next door refuses without asking for the
    // password, and nothing is deleted.
    void nivelYBajaAlInstante_data()
    {
        QTest::addColumn<bool>("baja");
        QTest::newRow("nivel bajado") << false;
        QTest::newRow("usuario eliminado") << true;
    }
    void nivelYBajaAlInstante()
    {
        QFETCH(bool, baja);
        TESTSTORE_OPEN_FRESH(t);
        adm::usuario(t, 1, "2", "OTRO", "x", "Administrador");
        adm::sesion();
        adm::responder();
        QVERIFY(PuertaAdministrador());
        fEmpresasUsuarios w;
        editarseASiMismo(w);
        if (baja) {
            w.bOmitirUsuario->click();
            teststore::execRaw(t, "DELETE FROM usuarios WHERE codigo_usu = '1'");
        } else {
            w.cbUsuarios->setCurrentIndex(w.cbUsuarios->findText("Asistente"));
            emit w.cbUsuarios->activated(w.cbUsuarios->currentIndex());
            w.bActualizarUsuario->click();
            QCOMPARE(teststore::scalarRaw(t, "SELECT nivel_usu FROM usuarios WHERE codigo_usu = '1'").toString(),
                     QString("Asistente"));
        }
        adm::elegir(w.lstUsuarios, "OTRO");
        adm::responder();
        w.bEliminarUsuario->click();
        QCOMPARE(adm::mensajes(), QStringList{kPrivilegios});
        QVERIFY(!pidioClave());
        QCOMPARE(adm::contar(t, "usuarios", "codigo_usu = '2'"), 1);
        QCOMPARE(gNivelUsu, 1);
    }
};

QTEST_MAIN(TstSecretos)
#include "tst_secretos.moc"
