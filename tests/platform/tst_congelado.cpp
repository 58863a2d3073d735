// A server that stops answering in the middle of an
// action.
#include "ServidorPropio.h"
#include "fFact_xCobrar.h"

#include <functional>
#include <memory>

class TstCongelado : public PruebaServidor {
    Q_OBJECT

private slots:
    void frozenServerDuringAListRead()
    {
        ado::Connection::setWaitLimitHook(kLimite);
        OwnServer& srv = servidor();
        if (QTest::currentTestFailed() || !abrirConArticulo(srv))
            return;
        QVERIFY2(srv.freeze(), qPrintable(srv.why));
        QElapsedTimer espera;
        espera.start();
        QVERIFY(!AbrirRecordset("Select * From ARTICULOS"));
        // What the action does after it waits no more.
        QVERIFY(!AbrirRecordset("Select cantidad From ARTICULOS"));
        QVERIFY(unaEspera(espera));
        QCOMPARE(msgtest::texts().size(), 1);
        // A read changed nothing: the clerk is told what was not read.
        QVERIFY2(msgtest::texts()[0].startsWith("Error No: 2013. ") && msgtest::texts()[0].contains(kSinLeer)
                     && msgtest::texts()[0].contains("no se pudieron leer los artículos; no se cambió nada"),
                 qPrintable(msgtest::texts()[0]));

        msgtest::clear();
        espera.start();
        QCOMPARE(cantidad(), -1);
        QVERIFY(unaEspera(espera));
        QCOMPARE(msgtest::texts().size(), 1);
        QVERIFY2(msgtest::texts()[0].contains(kSinLeer), qPrintable(msgtest::texts()[0]));

        srv.thaw();
        msgtest::clear();
        QCOMPARE(cantidad(), 10);
        QCOMPARE(msgtest::texts(), QStringList());
    }

    // A server that stops answering at a write of a sale's apply: one wait,
    // one message, and once it runs again it has stored nothing of the
    // unit, whose connection went; the next apply stores the sale once.
    void frozenServerDuringASaleApply_data()
    {
        columnas<int>("escritura");
        QTest::newRow("first write") << 1;
        QTest::newRow("third write") << 3;
    }
    void frozenServerDuringASaleApply()
    {
        QFETCH(int, escritura);
        OwnServer* const propio = servidorConLimite();
        if (!propio)
            return;
        OwnServer& srv = *propio;
        TESTSTORE_OPEN_FRESH(t);
        auto w = ventaLista(t);
        const QStringList antes = fac::volcado(t);
        int escrituras = 0;
        bool congelado = false;
        ado::Connection::setWriteHook([&](const QString&) {
            if (++escrituras == escritura)
                congelado = srv.freeze();
        });
        QElapsedTimer espera;
        espera.start();
        QVERIFY(!w->bAplicar_Click());
        ado::Connection::setWriteHook(nullptr);
        QVERIFY2(congelado, qPrintable(srv.why));
        QVERIFY(unaEspera(espera));
        QCOMPARE(msgtest::texts().size(), 1);
        QVERIFY2(msgtest::texts()[0].contains(kSinRespuesta), qPrintable(msgtest::texts()[0]));

        srv.thaw();
        QCOMPARE(fac::volcado(t), antes);
        msgtest::clear();
        QVERIFY(w->bAplicar_Click());
        QCOMPARE(msgtest::texts(), QStringList());
        vendidaUnaVez(t);
    }

    // Frozen with a change on its way that commits on its own (a unit's
    // commit, a change outside a unit): the clerk is told that whether the
    // work was stored is not known, since the server may still store it.
    void frozenServerWithACommitOnItsWay_data()
    {
        columnas<bool>("enUnidad");
        QTest::newRow("the commit of a unit") << true;
        QTest::newRow("a change outside a unit") << false;
    }
    void frozenServerWithACommitOnItsWay()
    {
        QFETCH(bool, enUnidad);
        ado::Connection::setWaitLimitHook(kLimite);
        OwnServer& srv = servidor();
        if (QTest::currentTestFailed() || !abrirConArticulo(srv))
            return;
        const char* const cambio = "Update ARTICULOS Set cantidad = 11 Where codigo_art = 'A1'";
        QElapsedTimer espera;
        bool congelado = false;
        if (enUnidad) {
            QVERIFY(!EnTransaccion([&](ado::Connection&) {
                if (!AbrirRecordset(cambio))
                    return false;
                espera.start();
                return congelado = srv.freeze();
            }));
            QVERIFY(!ControlErrores());
        } else {
            ado::Connection::setWriteHook([&](const QString&) {
                espera.start();
                congelado = srv.freeze();
            });
            QVERIFY(!AbrirRecordset(cambio));
        }
        QVERIFY2(congelado, qPrintable(srv.why));
        QVERIFY(unaEspera(espera));
        QCOMPARE(msgtest::texts().size(), 1);
        QVERIFY2(msgtest::texts()[0].contains("no se sabe si quedó guardado"), qPrintable(msgtest::texts()[0]));

        // This server reads the change once it runs again, and stores it.
        ado::Connection::setWriteHook(nullptr);
        srv.thaw();
        msgtest::clear();
        QTRY_COMPARE_WITH_TIMEOUT(cantidad(), 11, 5000);
        QCOMPARE(msgtest::texts(), QStringList());
    }

    // The server stops after the last write of an apply, before it answers
    // the COMMIT, and later goes on, storing it. Pressed while the server is
    // still silent the window runs nothing; once it answers, the press finds
    // the work stored, and nothing is stored twice.
    void lostCommitAnswer_data()
    {
        columnas<QString>("tipo");
        QTest::newRow("sale") << "venta";
        QTest::newRow("purchase") << "compra";
        QTest::newRow("payment") << "abono";
    }
    void lostCommitAnswer()
    {
        QFETCH(QString, tipo);
        OwnServer* const propio = servidorConLimite();
        if (!propio)
            return;
        OwnServer& srv = *propio;
        TESTSTORE_OPEN_FRESH(t);
        std::function<bool()> pulsar;
        std::function<int()> hechas;
        std::unique_ptr<QWidget> ventana;
        if (tipo == "venta") {
            auto w = ventaLista(t);
            pulsar = [w = w.get()] { return w->bAplicar_Click(); };
            hechas = [&t] { return fac::filas(t, "Ventas"); };
            ventana = std::move(w);
        } else if (tipo == "compra") {
            fac::firmar();
            fac::articulo(t, "C1", 10, 100, 90, 80, 18, 60);
            teststore::execRaw(t, "UPDATE ARTICULOS SET stock_maximo = 1000");
            auto w = fac::compraDePuesto();
            pulsar = [w = w.get()] { return w->bAplicar_Click(); };
            hechas = [&t] { return fac::filas(t, "Compras"); };
            ventana = std::move(w);
        } else {
            auto c = fac::abonoListo(t);
            pulsar = [c = c.get()] {
                c->bAdicionarAbono->click();
                return true;
            };
            hechas = [&t] { return fac::filas(t, "Fact_xCobrar") - 2; };
            ventana = std::move(c);
        }
        fac::pagarCon();
        msgtest::clear();
        bool congelado = false;
        QElapsedTimer espera;
        ado::Connection::setCommitHook([&](bool respondido) {
            if (!respondido && !congelado) {
                espera.start();
                congelado = srv.freeze();
            }
        });
        pulsar();
        ado::Connection::setCommitHook({});
        QVERIFY2(congelado, qPrintable(srv.why));
        QVERIFY(unaEspera(espera));
        QCOMPARE(msgtest::texts().filter("no confirmó que guardara").size(), 1);

        msgtest::clear();
        pulsar();
        QCOMPARE(msgtest::texts().filter(QRegularExpression("^Todavía no se sabe si .* se guardó")).size(), 1);

        srv.thaw();
        msgtest::clear();
        pulsar();
        QCOMPARE(msgtest::texts().filter(QRegularExpression(" quedó guardad[ao], aunque el servidor no llegó a confirmarlo")).size(),
                 1);
        QCOMPARE(hechas(), 1);
        if (tipo == "venta") {
            vendidaUnaVez(t);
            // The sale is shown applied: the same one goes in no more.
            msgtest::clear();
            QVERIFY(!pulsar());
            vendidaUnaVez(t);
        }
        fRecibirDinero::alMostrar = {};
    }

    // The server stops answering right after a payment is stored, as the
    // window reads its lists anew: the clerk is told the payment stayed
    // stored and is not to be repeated, not that nothing changed.
    void serverSilentAfterAStoredPayment()
    {
        OwnServer* const propio = servidorConLimite();
        if (!propio)
            return;
        OwnServer& srv = *propio;
        TESTSTORE_OPEN_FRESH(t);
        auto c = fac::abonoListo(t);
        msgtest::clear();
        bool congelado = false;
        ado::Connection::setCommitHook([&](bool respondido) {
            if (respondido && !congelado)
                congelado = srv.freeze();
        });
        c->bAdicionarAbono->click();
        ado::Connection::setCommitHook({});
        QVERIFY2(congelado, qPrintable(srv.why));
        const QStringList dichos = msgtest::texts().filter(QRegularExpression("^Error No: "));
        QCOMPARE(dichos.size(), 1);
        QVERIFY2(dichos[0].contains(kSinLeer) && dichos[0].contains("El trabajo quedó guardado: no lo repita")
                     && !dichos[0].contains("no se cambió nada"),
                 qPrintable(dichos[0]));
        srv.thaw();
        QCOMPARE(fac::filas(t, "Fact_xCobrar"), 3);

        // The next action's read that fails changed nothing, and says so.
        QVERIFY2(srv.freeze(), qPrintable(srv.why));
        msgtest::clear();
        QCOMPARE(cantidad(), -1);
        srv.thaw();
        QCOMPARE(msgtest::texts().size(), 1);
        QVERIFY2(msgtest::texts()[0].contains("; no se cambió nada"), qPrintable(msgtest::texts()[0]));
    }

    // A unit whose workstation goes silent (cut off by the network) holds
    // its locks no longer than the limit: the server ends it, stores
    // nothing of it, and another workstation gets the row.
    void silentUnitEndsOnTheServer()
    {
        ado::Connection::setWaitLimitHook(kLimite);
        OwnServer& srv = servidor();
        if (QTest::currentTestFailed() || !abrirConArticulo(srv))
            return;
        ado::Connection& cn = Conexion();
        cn.BeginTrans();
        QVERIFY(AbrirRecordset("Update ARTICULOS Set cantidad = 11 Where codigo_art = 'A1'"));
        QTest::qWait(kLimite * 1000 + 1500);

        ado::Connection otra;
        ado::Recordset rs;
        QElapsedTimer espera;
        espera.start();
        QVERIFY(Trap([&] {
            otra.Open(srv.text());
            rs.Open("Update ARTICULOS Set cantidad = 20 Where codigo_art = 'A1'", otra);
        }));
        QVERIFY(espera.elapsed() < ado::Connection::kLockWaitSeconds * 500);

        QVERIFY(!AbrirRecordset("Update ARTICULOS Set cantidad = 12 Where codigo_art = 'A1'"));
        cn.RollbackTrans();
        QCOMPARE(msgtest::texts().size(), 1);
        QVERIFY(msgtest::texts()[0].contains(kPerdida));
        msgtest::clear();
        QCOMPARE(cantidad(), 20);
    }
};

QTEST_MAIN(TstCongelado)
#include "tst_congelado.moc"
