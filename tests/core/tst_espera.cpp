// An action that waits on the store (another
// workstation's lock, a unit that runs again after a conflict, a long read)
// keeps the windows painted, and no other action starts on the connection
// in the middle of it.
#include "OtraEstacion.h"
#include "Prueba.h"
#include "TestStore.h"
#include "mFunciones.h"
#include "mUnidad.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QWidget>
#include <QtTest>
#include <functional>

namespace {

// A window of the test that asks to be painted every 40 ms; alTic runs at
// each tick of its timer (the number of the tick), before it asks.
class Ventana : public QWidget {
public:
    Ventana()
    {
        resize(120, 60);
        show();
        connect(&reloj_, &QTimer::timeout, this, [this] {
            ++tics;
            if (alTic)
                alTic(tics);
            update();
        });
    }
    // Counts from now on.
    void empezar()
    {
        QCoreApplication::processEvents();
        tics = pintadas = 0;
        reloj_.start(40);
    }
    int tics = 0, pintadas = 0;
    std::function<void(int)> alTic;

protected:
    void paintEvent(QPaintEvent*) override { ++pintadas; }

private:
    QTimer reloj_;
};

int cantidad(const teststore::Target& t)
{
    return teststore::scalarRaw(t, "SELECT cantidad FROM ARTICULOS WHERE codigo_art = 'A1'").toInt();
}

// A unit that sets A1's stock.
bool Poner(int cantidad)
{
    return EnTransaccion([&](ado::Connection& cn) {
        ado::Recordset rs;
        rs.Open(QStringLiteral("Update ARTICULOS Set cantidad = %1 Where codigo_art = 'A1'").arg(cantidad), cn);
        return true;
    });
}

}  // namespace

class TstEspera : public Prueba {
    Q_OBJECT
private slots:
    void cleanup()
    {
        ado::Connection::setWriteHook({});
        ado::Connection::setWaitLimitHook(0);
        FijarPausaUnidad({});
        Conexion().Close();
        Prueba::cleanup();
    }

    // Another workstation holds the row: the unit waits for it with the
    // window painted, and goes on the moment the row is let go. An action
    // the wait's events try meanwhile on the same connection is refused at
    // once, with one message, and the waiting unit is none the worse.
    void unitWaitingForALockKeepsPainting_data()
    {
        columnas<bool>("otraAccion");
        QTest::newRow("the window only paints") << false;
        QTest::newRow("an action tries the store meanwhile") << true;
    }
    void unitWaitingForALockKeepsPainting()
    {
        QFETCH(bool, otraAccion);
        TESTSTORE_OPEN_FRESH(t);
        teststore::execRaw(t, "INSERT INTO ARTICULOS (codigo_art, cantidad) VALUES ('A1', 10)");
        OtraEstacion otra(t);
        QVERIFY2(otra.db.isOpen(), qPrintable(otra.db.lastError().text()));
        QVERIFY(otra.tomarA1());
        Ventana v;
        bool rechazada = false;
        QElapsedTimer reloj;
        v.alTic = [&](int tic) {
            if (otraAccion && tic == 3)
                rechazada = !AbrirRecordset("Select cantidad From ARTICULOS Where codigo_art = 'A1'");
            if (tic == 10)
                otra.exec("COMMIT");
        };
        v.empezar();
        reloj.start();
        QVERIFY(Poner(7));
        const qint64 ms = reloj.elapsed();

        QVERIFY2(v.tics >= 10 && v.pintadas >= 5, qPrintable(QString("%1 ticks, %2 paints").arg(v.tics).arg(v.pintadas)));
        QVERIFY2(ms < ado::Connection::kLockWaitSeconds * 500, qPrintable(QString::number(ms)));
        QCOMPARE(cantidad(t), 7);
        if (otraAccion) {
            QVERIFY(rechazada);
            QCOMPARE(msgtest::texts(), QStringList{"Error No: 3218. La acción anterior todavía espera a la base de datos y esta no "
                                                   "se hizo. Espere a que termine e inténtelo de nuevo"});
        } else {
            QCOMPARE(msgtest::texts(), QStringList());
        }
    }

    // A unit that lost the same rows to another workstation runs again after
    // a pause; the window paints through the pauses.
    void unitRunAgainKeepsPainting()
    {
        TESTSTORE_OPEN_FRESH(t);
        teststore::execRaw(t, "INSERT INTO ARTICULOS (codigo_art, cantidad) VALUES ('A1', 10)");
        int escrituras = 0;
        ado::Connection::setWriteHook([&](const QString&) {
            if (++escrituras <= 2)
                throw ado::Error{ado::err::Deadlock, QStringLiteral("Deadlock found when trying to get lock"), ado::Fault::Busy};
        });
        FijarPausaUnidad([](int) { return 300; });
        Ventana v;
        v.empezar();
        QVERIFY(Poner(7));
        QCOMPARE(escrituras, 3);
        QVERIFY2(v.tics >= 10 && v.pintadas >= 5, qPrintable(QString("%1 ticks, %2 paints").arg(v.tics).arg(v.pintadas)));
        QCOMPARE(cantidad(t), 7);
        QCOMPARE(msgtest::texts(), QStringList());
    }

    // A read the server takes longer over than the answer limit, while it
    // works on it, is waited for to its end, the window painted meanwhile;
    // inside a unit, whose locks others may be waiting for, the limit holds.
    void longReadOutlastsTheAnswerLimit_data()
    {
        columnas<bool>("enUnidad");
        QTest::newRow("a read of its own") << false;
        QTest::newRow("a read in a unit") << true;
    }
    void longReadOutlastsTheAnswerLimit()
    {
        QFETCH(bool, enUnidad);
        if (!teststore::mariadb())
            QSKIP("the local file has no answer limit");
        ado::Connection::setWaitLimitHook(1);
        TESTSTORE_OPEN_FRESH(t);
        Ventana v;
        v.empezar();
        QElapsedTimer reloj;
        reloj.start();
        const QString lenta = "Select SLEEP(2.5) As espera";
        if (!enUnidad) {
            QVERIFY(AbrirRecordset(lenta));
            QVERIFY(reloj.elapsed() >= 2400);
            QCOMPARE(gRecordset->RecordCount(), 1L);
            QCOMPARE(msgtest::texts(), QStringList());
        } else {
            bool leida = true;
            EnTransaccion([&](ado::Connection&) { return leida = AbrirRecordset(lenta); });
            QVERIFY(!leida);
            QVERIFY2(reloj.elapsed() < 2400, qPrintable(QString::number(reloj.elapsed())));
            QCOMPARE(msgtest::texts().size(), 1);
            QVERIFY2(msgtest::texts()[0].contains("no respondió a tiempo y el trabajo no se guardó"), qPrintable(msgtest::texts()[0]));
        }
        QVERIFY2(v.tics >= 10 && v.pintadas >= 5, qPrintable(QString("%1 ticks, %2 paints").arg(v.tics).arg(v.pintadas)));
    }
};

QTEST_MAIN(TstEspera)
#include "tst_espera.moc"
