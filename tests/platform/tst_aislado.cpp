// A branch's server cut off from the other nodes of its
// cluster refuses reads ("WSREP has not yet prepared node for application
// use", 1047) and commits (1180 "... Not connected to Primary Component").
// The test server stands in for such a node: a view and a trigger of the
// test's raise those very errors. Each action is told once, in Spanish,
// that nothing was stored; sign-in does not say the server started.
#include "../invoicing/Facturacion.h"
#include "AppPath.h"
#include "fSplash.h"
#include "mVentanas.h"

#include <QListWidget>
#include <QTemporaryDir>

namespace {

const QString kAislado = "El servidor de esta sucursal perdió el contacto con los de las demás sucursales y no se guardó nada. "
                         "Mientras no vuelva esa conexión no se puede leer ni guardar ningún trabajo; cuando vuelva, el trabajo "
                         "sigue con normalidad. Repita entonces lo que estaba haciendo";

// Reads of tabla answer as a node outside the primary component does.
void LecturasRechazadas(const teststore::Target& t, const QString& tabla)
{
    teststore::execRaw(t, "CREATE OR REPLACE FUNCTION nodo_aislado() RETURNS INT NOT DETERMINISTIC BEGIN SIGNAL SQLSTATE '08S01' SET "
                          "MYSQL_ERRNO = 1047, MESSAGE_TEXT = 'WSREP has not yet prepared node for application use'; RETURN 0; END");
    teststore::execRaw(t, "RENAME TABLE " + tabla + " TO " + tabla + "_guardada");
    teststore::execRaw(t, "CREATE VIEW " + tabla + " AS SELECT * FROM " + tabla + "_guardada WHERE nodo_aislado() = 0");
}

// Rows added to tabla are refused at the commit as such a node refuses them.
void EscriturasRechazadas(const teststore::Target& t, const QString& tabla)
{
    teststore::execRaw(t, "CREATE TRIGGER nodo_aislado BEFORE INSERT ON " + tabla
                              + " FOR EACH ROW SIGNAL SQLSTATE '08S01' SET MYSQL_ERRNO = 1180, MESSAGE_TEXT = 'Error while "
                                "appending streaming replication fragment(provider status: Not connected to Primary Component)'");
}

}  // namespace

class TstAislado : public Prueba {
    Q_OBJECT
private slots:
    void init()
    {
        if (!teststore::mariadb())
            QSKIP("a local file has no cluster to be cut off from");
        Prueba::init();
    }
    void cleanup()
    {
        delete VentanaAbierta<fSplash>();
        fSplash::SetTextoConexionServidorParaPruebas(QString());
        SetAppPath(QString());
        Conexion().Close();
        Prueba::cleanup();
    }

    // The companies cannot be listed: one message, and the button still
    // offers to start the server store, which it then does once the node
    // is back.
    void signInOnANodeCutOff()
    {
        TESTSTORE_FRESH(t);
        LecturasRechazadas(t, "empresas");
        QTemporaryDir sinArchivo;
        SetAppPath(sinArchivo.path());
        fSplash::SetTextoConexionServidorParaPruebas(t.connectionString);
        fSplash& s = Ventana<fSplash>();  // no local file: says so first
        msgtest::clear();
        s.bConectarMySql->click();
        QCOMPARE(msgtest::texts(), QStringList{"Error No: 1047. " + kAislado});
        QCOMPARE(s.bConectarMySql->text(), QString("Iniciar Base de Datos MySQL"));
        QVERIFY(s.bConectarMySql->isEnabled());
        QCOMPARE(s.lstEmpresas->count(), 0);
        QVERIFY(!Conexion().isOpen());

        teststore::execRaw(t, "DROP VIEW empresas");
        teststore::execRaw(t, "RENAME TABLE empresas_guardada TO empresas");
        teststore::execRaw(t, "DROP FUNCTION nodo_aislado");
        msgtest::clear();
        s.bConectarMySql->click();
        QCOMPARE(msgtest::texts(), QStringList());
        QCOMPARE(s.bConectarMySql->text(), QString("MySql Iniciado"));
        QVERIFY(s.lstEmpresas->count() > 0);
    }

    // Each action of a sale on such a node: one message at most, that
    // message the node's, and nothing stored.
    void saleOnANodeCutOff()
    {
        TESTSTORE_OPEN_FRESH(t);
        fac::firmar();
        fac::articulo(t, "A1", 10, 100, 90, 80, 18, 60);
        fac::articulo(t, "A2", 10, 100, 90, 80, 18, 60);
        fac::pagarCon();
        auto w = fac::nueva<fVentas>(gModoFormulario);
        fac::linea(*w, "A1", "2");
        fac::escribir(*w, enc::Abono, fac::caja(*w, enc::Total));

        EscriturasRechazadas(t, "Ventas");
        msgtest::clear();
        // What the same action stored before the sale's unit does not make
        // the unit's failure stored.
        QVERIFY(AbrirRecordset("UPDATE ARTICULOS SET descripcion_art = 'A2' WHERE codigo_art = 'A2'"));
        const QStringList antes = fac::volcado(t);
        QVERIFY(!w->bAplicar_Click());
        QCOMPARE(msgtest::texts(), QStringList{"Error No: 1180. " + kAislado});
        QCOMPARE(fac::volcado(t), antes);

        LecturasRechazadas(t, "ARTICULOS");
        const std::pair<const char*, std::function<void()>> acciones[] = {
            {"add a line", [&] { w->bAdicionarArticulo->click(); }},
            {"its code", [&] { w->txtDetalle[1]->setEditText("A2"); }},
            {"its quantity", [&] { w->txtDetalle[2]->setEditText("3"); }},
            {"update the line", [&] { w->bActualizarArticulo->click(); }},
        };
        int vistos = 0;
        for (const auto& [nombre, accion] : acciones) {
            msgtest::clear();
            accion();
            const QString dichos = QString::fromLatin1(nombre) + ": " + msgtest::texts().join(" | ");
            QVERIFY2(msgtest::texts().size() <= 1, qPrintable(dichos));
            QVERIFY2(msgtest::texts().isEmpty() || msgtest::texts()[0] == "Error No: 1047. " + kAislado, qPrintable(dichos));
            vistos += int(msgtest::texts().size());
        }
        QVERIFY(vistos > 0);
        QCOMPARE(fac::filas(t, "Ventas"), 0);
    }

    // The link fails just after a payment is stored, as the window reads
    // its lists anew: the clerk is told the payment stayed stored and is
    // not to be repeated, not that nothing was stored.
    void paymentStoredAsTheLinkFails()
    {
        TESTSTORE_OPEN_FRESH(t);
        auto c = fac::abonoListo(t);
        msgtest::clear();
        bool cortado = false;
        ado::Connection::setCommitHook([&](bool respondido) {
            if (respondido && !cortado) {
                cortado = true;
                LecturasRechazadas(t, "Ventas");
            }
        });
        c->bAdicionarAbono->click();
        ado::Connection::setCommitHook({});
        QVERIFY(cortado);
        const QStringList dichos = msgtest::texts().filter(QRegularExpression("^Error No: "));
        QCOMPARE(dichos.size(), 1);
        QVERIFY2(dichos[0].startsWith("Error No: 1047. ") && dichos[0].contains("El trabajo quedó guardado: no lo repita")
                     && !dichos[0].contains("no se guardó"),
                 qPrintable(dichos[0]));
        QCOMPARE(fac::filas(t, "Fact_xCobrar"), 3);
    }
};

QTEST_MAIN(TstAislado)
#include "tst_aislado.moc"
