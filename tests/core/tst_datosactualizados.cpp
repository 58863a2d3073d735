/*
 * Tests DatosActualizados, which copies the texts of a row of boxes into the row a statement
 * opens. The modes exercised are 2, which adds a row, 1, which edits the current row and leaves
 * column 0 alone, and 0, which writes only the notes and state boxes; any other mode writes
 * nothing and reports failure. Each test opens a store, builds boxes from a string list, calls the
 * save, then checks the stored row through raw queries and the messages msgtest captured. Failures
 * are expected to show an error message followed by kUpdateFailed, and to leave the table exactly
 * as it was.
 */
#include "Cuadros.h"
#include "Prueba.h"
#include "TestStore.h"
#include "mFuncionesCajas.h"
#include "mSubRutinas_facturas.h"
#include "msgbox.h"

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>
#include <memory>

namespace {

// The second message of every case in failures, and the only message when the mode is not a known
// one.
const QString kUpdateFailed = "Error en Update de la Función DatosActualizados en el módulo 'mFunciones'";

// Box i carries text i. owned frees the widgets when a Boxes goes out of scope, while txt only
// refers to them, so txt must not outlive its Boxes.
struct Boxes {
    std::vector<std::unique_ptr<QWidget>> owned;
    BoxArray txt;
    explicit Boxes(const QStringList& texts)
    {
        for (int i = 0; i < texts.size(); ++i) {
            QWidget* w;
            if (i == 10) {  // a multi-line box, as the notes are
                auto* e = new QPlainTextEdit(texts[i]);
                w = e;
            } else {
                w = new QLineEdit(texts[i]);
            }
            // Ownership is taken before the pointer is added to txt, so every widget in txt is
            // freed with this Boxes.
            owned.emplace_back(w);
            txt << w;
        }
    }
};

// Builds 18 texts for an ARTICULOS row: the code at 0, the stock (cantidad) at 7, two-line notes
// at 10 and FISICO at 17. For example, article("A1", "7") stores a stock of 7.
QStringList article(const QString& code, const QString& cantidad = "10")
{
    return {code, "CAFE", "12.5", "18", "20", "19", "18.5", cantidad, "2", "50", "linea 1\nlinea 2", "05/01/2024",
            "", "", "", "", "", "FISICO"};
}

}  // namespace

class TstDatosActualizados : public Prueba {
    Q_OBJECT
private slots:
    void initTestCase() { InstalarCuadros(); }  // the real boxes and cursor
    void newRowThenEdit()
    {
        TESTSTORE_OPEN_FRESH(t);
        Boxes b(article("A1"));
        QVERIFY(DatosActualizados(b.txt, "Select * From ARTICULOS", 2));
        QVERIFY(msgtest::calls().isEmpty());
        // The added row stays current.
        QCOMPARE(gRecordset->Fields("codigo_art").Text(), QString("A1"));
        // The newline in the notes box comes back intact, so the multi-line box is read as a
        // whole.
        QCOMPARE(teststore::scalarRaw(t, "SELECT observaciones_art FROM ARTICULOS").toString(), QString("linea 1\nlinea 2"));

        // Box 0 says OTRO while the statement selects A1. Reading cantidad back under A1 proves
        // that the edit landed on A1 and that its key stayed.
        Boxes e(article("OTRO", "7"));
        QVERIFY(DatosActualizados(e.txt, "Select * From ARTICULOS Where codigo_art = 'A1'", 1));
        // Column 0 is never rewritten in mode 1.
        QCOMPARE(teststore::scalarRaw(t, "SELECT count(*) FROM ARTICULOS").toInt(), 1);
        QCOMPARE(teststore::scalarRaw(t, "SELECT cantidad FROM ARTICULOS WHERE codigo_art = 'A1'").toInt(), 7);
    }

    void modeZeroWritesNotesAndStateOnly()
    {
        TESTSTORE_OPEN_FRESH(t);
        // A raw sale of 16 columns, whose forma_pago and total the save must not touch.
        teststore::execRaw(t, "INSERT INTO Ventas VALUES (5, '0', '2024-01-05', 'CONTADO', 100, 18, 0, 118, 0, 118, 'nota', "
                              "'Cancelada', '2024-01-05', 1, '1', '')");
        // Every box other than notes and state holds "x", so any other column that mode 0 wrote
        // would no longer read CONTADO or 118.
        QStringList texts(16, "x");
        texts[10] = "ANULADA POR ERROR";
        texts[11] = "Anulada";
        Boxes b(texts);
        QVERIFY(DatosActualizados(b.txt, "Select * From Ventas Where codigo_fac = 5 and codigo_emp = 1", 0));
        const auto row = teststore::rowsRaw(t, "SELECT notas, Estado, forma_pago, total FROM Ventas WHERE codigo_fac = 5");
        QCOMPARE(row[0]["notas"].toString(), QString("ANULADA POR ERROR"));
        QCOMPARE(row[0]["Estado"].toString(), QString("Anulada"));
        QCOMPARE(row[0]["forma_pago"].toString(), QString("CONTADO"));
        QCOMPARE(row[0]["total"].toDouble(), 118.0);
    }

    // An idle window's mode (3) writes nothing, so it must not count as a
    // save.
    void otherModeSetsNothingAndFails()
    {
        // A shared store with an empty table: the count of 0 shows the failed call added nothing.
        TESTSTORE_OPEN_SHARED(t);
        Boxes b(article("A1"));
        QVERIFY(!DatosActualizados(b.txt, "Select * From ARTICULOS", 3));
        QCOMPARE(msgtest::texts(), QStringList{kUpdateFailed});
        QCOMPARE(teststore::scalarRaw(t, "SELECT count(*) FROM ARTICULOS").toInt(), 0);
    }

    // Each row gives the statement, the mode, the box texts and the start of the first message
    // expected.
    void failures_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("firstMessage");  // its beginning
        QTest::newRow("mode 1 without a row") << "Select * From ARTICULOS Where codigo_art = 'NADA'" << 1 << article("NADA")
                                              << "Error inesperado N° 3021";
        QTest::newRow("duplicate key") << "Select * From ARTICULOS" << 2 << article("A1") << "Error No: 3022 ";
        // The lower-case a1 is refused as a duplicate of A1, so the store compares keys without
        // regard to case.
        QTest::newRow("duplicate key other case") << "Select * From ARTICULOS" << 2 << article("a1") << "Error No: 3022 ";
        QTest::newRow("empty numeric box") << "Select * From ARTICULOS" << 2 << article("B1", "") << "Error inesperado N° 3421";
        // Only the first 12 texts are kept, fewer boxes than the row has columns.
        QTest::newRow("too few boxes") << "Select * From ARTICULOS" << 2 << article("B1").mid(0, 12) << "Error inesperado N° 340";
    }
    // Seeds A1 through a mode-2 save, snapshots the table, then checks that the failing call shows
    // two messages, the second plain, and stores nothing.
    void failures()
    {
        QFETCH(QString, source);
        QFETCH(int, mode);
        QFETCH(QStringList, boxes);
        QFETCH(QString, firstMessage);
        TESTSTORE_OPEN_FRESH(t);
        Boxes a1(article("A1"));
        QVERIFY(DatosActualizados(a1.txt, "Select * From ARTICULOS", 2));
        const auto before = teststore::queryRaw(t, "SELECT * FROM ARTICULOS ORDER BY codigo_art");
        Boxes b(boxes);
        QVERIFY(!DatosActualizados(b.txt, source, mode));
        const QStringList texts = msgtest::texts();
        QCOMPARE(texts.size(), 2);
        QVERIFY2(texts[0].startsWith(firstMessage), qPrintable(texts[0]));
        QCOMPARE(texts[1], kUpdateFailed);
        QCOMPARE(msgtest::calls()[1].style, MsgStyle::Plain);
        // Nothing of the row is stored.
        QCOMPARE(teststore::queryRaw(t, "SELECT * FROM ARTICULOS ORDER BY codigo_art"), before);
    }

    // A save that fails inside an open unit must give up the unit's locks before its message
    // shows. Otherwise the other connection's update, run from the message hook, would wait on the
    // lock.
    void failureInsideAUnitReleasesItsLocksBeforeTheMessage()
    {
        TESTSTORE_OPEN_FRESH(t);
        Boxes a1(article("A1"));
        QVERIFY(DatosActualizados(a1.txt, "Select * From ARTICULOS", 2));
        ado::Connection other;
        teststore::openOn(other, t);
        bool otherWrote = false;
        // The hook runs at each message, but the other connection writes only once; otherWrote
        // takes Trap's result and must end true.
        msgtest::install([&](const msgtest::Call&) {
            // Another workstation writes the same row while the clerk reads
            // the message.
            if (!otherWrote)
                otherWrote = Trap([&] {
                    ado::Recordset r;
                    r.Open("Update ARTICULOS Set cantidad = 99 Where codigo_art = 'A1'", other);
                });
            return MsgResult::Ok;
        });
        // The unit updates A1 to 5, then the duplicate-key save fails inside it.
        Conexion().BeginTrans();
        QVERIFY(AbrirRecordset("Update ARTICULOS Set cantidad = 5 Where codigo_art = 'A1'"));
        QVERIFY(!DatosActualizados(a1.txt, "Select * From ARTICULOS", 2));  // duplicate key
        QVERIFY(otherWrote);
        // The unit is doomed: nothing of it is stored, and its commit refuses.
        QVERIFY(!Trap([] { Conexion().CommitTrans(); }));
        // Resets Err after the refused commit, so the error it left does not reach later checks.
        Err.Clear();
        QCOMPARE(Conexion().transactionDepth(), 0);
        // 99 is the other connection's value, so the unit's 5 was not kept.
        QCOMPARE(teststore::scalarRaw(t, "SELECT cantidad FROM ARTICULOS WHERE codigo_art = 'A1'").toInt(), 99);
    }

    void failedOpenShowsOneMessage()
    {
        TESTSTORE_OPEN_SHARED(t);
        Boxes b(article("A1"));
        // The statement is malformed, so the open fails and only its own error message is shown.
        QVERIFY(!DatosActualizados(b.txt, "Select * From ARTICULOS Where", 2));
        QCOMPARE(msgtest::texts().size(), 1);
        QVERIFY(msgtest::texts()[0].startsWith("Error inesperado N° "));
    }

    // A statement run for a clerk's action may wait on another
    // workstation's lock or a slow server: meanwhile the wait cursor shows,
    // and it goes when the work ends.
    void statementsRunUnderTheWaitCursor_data()
    {
        columnas<QString>("via");
        QTest::newRow("a statement") << "AbrirRecordset";
        QTest::newRow("a save") << "DatosActualizados";
        QTest::newRow("a unit of work") << "EnTransaccion";
    }
    void statementsRunUnderTheWaitCursor()
    {
        QFETCH(QString, via);
        TESTSTORE_OPEN_FRESH(t);
        QStringList seen;
        // The destructor clears the write hook even when a QVERIFY returns early, so the lambda
        // that captures seen cannot outlive it.
        struct Hook {
            ~Hook() { ado::Connection::setWriteHook({}); }
        } hook;
        // Records the cursor at each write. The expected {"wait"} means exactly one write ran, and
        // it ran under the wait cursor.
        ado::Connection::setWriteHook([&](const QString&) {
            const QCursor* c = QApplication::overrideCursor();
            seen << (c && c->shape() == Qt::WaitCursor ? "wait" : "normal");
        });
        Boxes b(article("A1"));
        if (via == "AbrirRecordset")
            QVERIFY(AbrirRecordset("INSERT INTO ARTICULOS (codigo_art, cantidad) VALUES ('A1', 10)"));
        else if (via == "DatosActualizados")
            QVERIFY(DatosActualizados(b.txt, "Select * From ARTICULOS", 2));
        else
            QVERIFY(EnTransaccion([](ado::Connection& cn) {
                ado::Recordset rs;
                rs.Open("INSERT INTO ARTICULOS (codigo_art, cantidad) VALUES ('A1', 10)", cn);
                return true;
            }));
        QCOMPARE(seen, QStringList{"wait"});
        // No override cursor remains, so the wait cursor was restored once the work ended.
        QVERIFY(!QApplication::overrideCursor());
    }
};

// A full QApplication is needed because the boxes are QLineEdit and QPlainTextEdit widgets.
QTEST_MAIN(TstDatosActualizados)
#include "tst_datosactualizados.moc"
