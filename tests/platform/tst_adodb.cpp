/*
 * Tests the ado layer over whichever store the run targets, a local SQLite file or a MariaDB
 * server. The tests cover which statement forms it reads and how many rows they give, how values
 * are read back, written, converted or refused, conflicts, error numbers, transactions, the write
 * hook and opens that fail. Each test makes a fresh store through the teststore macros and often
 * seeds it with seedSales. It works through AbrirRecordset or a Recordset of its own, then checks
 * the store with raw statements that bypass the layer. Tests that apply to only one kind of store
 * skip on the other. Started with --termina, the binary runs as the child program of
 * statisticsAtTheProgramsEnd.
 */
#include "Procesos.h"
#include "Prueba.h"
#include "TestStore.h"
#include "adodb.h"
#include "mFunciones.h"
#include "msgbox.h"
#include "textfmt.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using teststore::Target;

namespace {

// The seed covers one client, C1, and two articles: A1 with 10 in stock at 12.5 and A2 with none.
// Sale 1 is a cash sale of 118 to C1 in January. Sale 2 is a credit sale of 59 to client '0' in
// February, with one payment row. The rows that other tests count or sum come from here.
void seedSales(const Target& t)
{
    teststore::execRaw(t, "INSERT INTO CLIENTES (codigo_cli, nombre_cli) VALUES ('C1', 'JUAN PEREZ')");
    teststore::execRaw(t, "INSERT INTO ARTICULOS (codigo_art, descripcion_art, precio_compra, impuesto, cantidad, fecha_ingreso_art) "
                          "VALUES ('A1', 'CAFE MOLIDO', 12.5, 18, 10, '2024-01-05')");
    teststore::execRaw(t, "INSERT INTO ARTICULOS (codigo_art, descripcion_art, precio_compra, impuesto, cantidad) "
                          "VALUES ('A2', 'AZUCAR', 3, 0, 0)");
    teststore::execRaw(t, "INSERT INTO Ventas VALUES (1, 'C1', '2024-01-05', 'CONTADO', 100, 18, 0, 118, 0, 118, '', "
                          "'Cancelada', '2024-01-05', 1, '1', 'A0100000001')");
    teststore::execRaw(t, "INSERT INTO Ventas VALUES (2, '0', '2024-02-10', 'CREDITO', 50, 9, 0, 0, 59, 59, '', "
                          "'Sin Cancelar', '2024-03-10', 1, '1', '')");
    teststore::execRaw(t, "INSERT INTO Detalles_FacVen VALUES (1, 1, 'A1', 'CAFE MOLIDO', 2, 25, 18, 59, 12.5)");
    // The same line twice. The bare lines case expects two rows here, and
    // updateAndDeleteCurrentRow deletes one of two identical rows.
    teststore::execRaw(t, "INSERT INTO Detalles_FacVen VALUES (1, 1, 'A1', 'CAFE MOLIDO', 2, 25, 18, 59, 12.5)");
    teststore::execRaw(t, "INSERT INTO Fact_xCobrar VALUES (2, 1, 0, '2024-02-10', 1)");
    teststore::execRaw(t, "INSERT INTO Kardex VALUES ('A1', '2024-01-05', 'Inventario Inicial', '10', '-', 10, 12.5)");
    // The stock card ends at a balance of 6 after 4 were sold on 1 February, which valuesReadBack
    // reads back.
    teststore::execRaw(t, "INSERT INTO Kardex VALUES ('A1', '2024-02-01', 'Factura De Venta 1', '-', '4', 6, 12.5)");
}

// A program run on t: it signs in, clients come in meanwhile, and it ends
// as the program ends.
int signInAddClientsAndEnd(const QStringList& args)
{
    // The target comes from the child's arguments, so the child writes to the parent's store.
    const Target t = procesos::DestinoDeArgumentos(args);
    teststore::openOn(Conexion(), t);
    QStringList clients;
    // Thirty clients, F1 to F30. The parent then expects the statistics to count 31 rows in
    // CLIENTES.
    for (int i = 1; i <= 30; ++i)
        clients << QString("('F%1', 'CLIENTE %1')").arg(i);
    teststore::execRaw(t, "INSERT INTO CLIENTES (codigo_cli, nombre_cli) VALUES " + clients.join(','));
    EndProgram(0);
    // Reached only if EndProgram returns.
    return 1;
}

// Returns the ado::Error number, or 0 when f ends normally. Exceptions of any other type pass
// through.
long errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ado::Error& e) {
        return e.number;
    }
    return 0;
}

}  // namespace

class TstAdodb : public Prueba {
    Q_OBJECT
private slots:
    // Each row gives a statement, the RecordCount it must yield and the text of field 0 in the
    // first row.
    void statementForms_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("first");  // text of field 0 of the first row; "*" checks nothing

        // A bare table name opens the whole table: both seeded sales.
        QTest::newRow("bare table") << "Ventas" << 2 << "*";
        QTest::newRow("bare table other case") << "VENTAS" << 2 << "*";
        QTest::newRow("bare lines") << "detalles_facven" << 2 << "1";
        QTest::newRow("column names any case") << "Select CODIGO_ART, Descripcion_Art From articulos Where codigo_art = 'A1'" << 1 << "A1";
        // 'SIN CANCELAR' finds sale 2, which is stored as 'Sin Cancelar'.
        QTest::newRow("text equality ignores case") << "Select * From ventas Where Estado = 'SIN CANCELAR'" << 1 << "2";
        QTest::newRow("like prefix") << "Select * From ARTICULOS Where descripcion_art Like 'caf%'" << 1 << "A1";
        QTest::newRow("like contains") << "Select * From ARTICULOS Where descripcion_art Like '%MOL%'" << 1 << "A1";
        // A backslash matches itself unless the statement names it the escape.
        QTest::newRow("like backslash is no escape") << "Select * From ARTICULOS Where descripcion_art Like 'CAFE\\ MOLIDO'" << 0 << "*";
        // The C++ literal holds one backslash. Named as the escape, the backslash makes the blank
        // after it literal, so the pattern matches 'CAFE MOLIDO'. In the row above it matches only
        // a backslash, which the description lacks.
        QTest::newRow("like escape of its own")
            << "Select * From ARTICULOS Where descripcion_art Like 'CAFE\\ MOLIDO' ESCAPE '\\'" << 1 << "A1";
        QTest::newRow("not empty") << "Select * From Ventas Where ncf <> ''" << 1 << "1";
        QTest::newRow("max") << "Select max(codigo_fac) From Ventas Where codigo_emp = 1" << 1 << "2";
        // 118 + 59 = 177 across the two sales.
        QTest::newRow("sum") << "Select sum(total) From Ventas Where codigo_emp = 1" << 1 << "177";
        // The sum over no rows is NULL, which reads as empty text.
        QTest::newRow("sum of nothing is null") << "Select sum(total) From Ventas Where codigo_emp = 9" << 1 << "";
        // C1 and '0' are the two distinct clients.
        QTest::newRow("distinct") << "Select Distinct codigo_cli From Ventas" << 2 << "*";
        // The join keeps both sales: sale 1 against C1 and sale 2 against the same client table.
        // Sale 2, dated February, comes first.
        QTest::newRow("join in where, newest first")
            << "Select Ventas.codigo_fac, nombre_cli From Ventas, CLIENTES Where Ventas.codigo_cli = CLIENTES.codigo_cli "
               "Order By fecha DESC, codigo_fac DESC"
            << 2 << "2";
        // Sale 1 joins its two identical lines.
        QTest::newRow("inner join two-part on")
            << "Select * From Ventas INNER JOIN Detalles_FacVen ON (Ventas.codigo_fac = Detalles_FacVen.codigo_fac AND "
               "Ventas.codigo_emp = Detalles_FacVen.codigo_emp) Where Ventas.codigo_fac = 1"
            << 2 << "1";
        QTest::newRow("group by") << "Select codigo_cli, sum(total) From Ventas Group By codigo_cli" << 2 << "*";
        QTest::newRow("between numbers") << "Select * From Ventas Where codigo_fac Between 2 And 5" << 1 << "2";
        // The dates read month first, so #01/31/2024# is 31 January, and only sale 1 of 5 January
        // is inside.
        QTest::newRow("jet dates month first") << "Select * From Ventas where fecha between #01/01/2024# and #01/31/2024#" << 1 << "1";
        QTest::newRow("stock card newest first") << "Select * From Kardex Where codigo_art = 'A1' Order by Fecha DESC" << 2 << "A1";
        QTest::newRow("payments desc") << "Select * From Fact_xCobrar Where codigo_fac = 2 Order By num_abono DESC" << 1 << "2";
        QTest::newRow("update yields no rows") << "Update ARTICULOS Set cantidad = 5 Where codigo_art = 'A1'" << 0 << "*";
        QTest::newRow("delete yields no rows") << "Delete from Fact_xCobrar Where codigo_fac = 2 and codigo_emp = 1" << 0 << "*";
        // compras has no seeded rows, so the delete removes nothing and must still run without
        // error.
        QTest::newRow("delete between") << "Delete From compras Where codigo_fac Between 1 and 3 and codigo_emp = 1" << 0 << "*";
    }
    void statementForms()
    {
        QFETCH(QString, sql);
        QFETCH(int, rows);
        QFETCH(QString, first);
        TESTSTORE_OPEN_FRESH(t);
        seedSales(t);
        // On failure the messages the layer raised are shown.
        QVERIFY2(AbrirRecordset(sql), qPrintable(msgtest::texts().join('|')));
        QCOMPARE(gRecordset->RecordCount(), long(rows));
        // A statement that succeeds must raise no message at all.
        QVERIFY(msgtest::calls().isEmpty());
        if (rows > 0 && first != "*") {
            gRecordset->MoveFirst();
            QCOMPARE(gRecordset->Fields(0).Text(), first);
        }
    }

    void actionStatementsChangeTheStore()
    {
        TESTSTORE_OPEN_FRESH(t);
        seedSales(t);
        // 10 - 3 = 7, read back with a raw query to confirm the store changed.
        QVERIFY(AbrirRecordset("Update ARTICULOS Set cantidad = cantidad - 3 Where codigo_art = 'A1'"));
        QCOMPARE(teststore::scalarRaw(t, "SELECT cantidad FROM ARTICULOS WHERE codigo_art = 'A1'").toInt(), 7);
        QVERIFY(AbrirRecordset("Delete from Fact_xCobrar Where codigo_fac = 2"));
        // The seed has one payment row, so the table ends empty.
        QCOMPARE(teststore::scalarRaw(t, "SELECT count(*) FROM Fact_xCobrar").toInt(), 0);
    }

    void accentedCapitalsMatchButAccentsCount()
    {
        TESTSTORE_OPEN_FRESH(t);
        ado::Recordset rs;
        rs.Open("Select * From ARTICULOS", Conexion());
        rs.AddNew();
        rs.Fields("codigo_art").setValue(QString("CF"));
        // Stored through the layer, so any conversion the layer applies on writing is applied.
        rs.Fields("descripcion_art").setValue(QString("CAFÉ ÑAME"));
        rs.Update();
        // Lower-case accented letters match their capitals.
        QVERIFY(AbrirRecordset("Select * From ARTICULOS Where descripcion_art = 'café ñame'"));
        QCOMPARE(gRecordset->RecordCount(), 1L);
        QVERIFY(AbrirRecordset("Select * From ARTICULOS Where descripcion_art Like 'CAFÉ%'"));
        QCOMPARE(gRecordset->RecordCount(), 1L);
        // Dropping the accents finds nothing, with = and with LIKE alike.
        QVERIFY(AbrirRecordset("Select * From ARTICULOS Where descripcion_art = 'CAFE NAME'"));
        QCOMPARE(gRecordset->RecordCount(), 0L);
        QVERIFY(AbrirRecordset("Select * From ARTICULOS Where descripcion_art Like 'CAFE%'"));
        QCOMPARE(gRecordset->RecordCount(), 0L);
    }

    // A LIKE without wildcards finds what it found before: case ignored,
    // accents and trailing blanks kept, numbers by their text; and on the
    // local file the article look-up goes through the key.
    void likeWithoutWildcards_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("codes");

        QTest::newRow("case ignored") << "codigo_art like 'a1'" << "A1";
        QTest::newRow("accented capitals, qualified") << "Articulos.CODIGO_ART like 'ñu-1'" << "ÑU-1";
        QTest::newRow("accents count") << "descripcion_art like 'CAFE'" << "";
        QTest::newRow("accented text any case") << "descripcion_art like 'café'" << "A1";
        QTest::newRow("trailing blank counts") << "descripcion_art like 'AZUCAR'" << "";
        // A negated LIKE returns the other two articles, whether NOT stands before the column or
        // before LIKE.
        QTest::newRow("not before the column") << "not descripcion_art like 'café'" << "A2 ÑU-1";
        QTest::newRow("not like") << "descripcion_art not like 'café'" << "A2 ÑU-1";
        QTest::newRow("whole number as text") << "cantidad like '10'" << "A1";
        QTest::newRow("money as text") << "precio_compra like '12.5'" << "A1";
        QTest::newRow("either") << "codigo_art like 'a1' or codigo_art like 'A2'" << "A1 A2";
        QTest::newRow("in brackets") << "(codigo_art LIKE 'A2') and cantidad = 0" << "A2";
        // _ still matches one character: A1 and A2 but not the four-character ÑU-1.
        QTest::newRow("wildcard still one") << "codigo_art like 'A_'" << "A1 A2";
    }
    void likeWithoutWildcards()
    {
        QFETCH(QString, where);
        QFETCH(QString, codes);
        TESTSTORE_OPEN_FRESH(t);
        {
            ado::Recordset rs;
            rs.Open("Select codigo_art, descripcion_art, precio_compra, cantidad From ARTICULOS", Conexion());
            for (const QStringList& r : {QStringList{"A1", "CAFÉ", "12.5", "10"}, QStringList{"A2", "AZUCAR ", "3", "0"},
                                         QStringList{"ÑU-1", "ÑAME", "1", "1"}}) {
                rs.AddNew();
                for (int i = 0; i < 4; ++i)
                    rs.Fields(i).setValue(r[i]);
                rs.Update();
            }
        }
        const QString sql = "select codigo_art from articulos where " + where + " order by codigo_art";
        QVERIFY2(AbrirRecordset(sql), qPrintable(msgtest::texts().join('|')));
        QStringList got;
        for (; !gRecordset->Eof(); gRecordset->MoveNext())
            got << gRecordset->Fields(0).Text();
        // Sorted here by code point as well, so the expected order is the same whatever order the
        // store's collation gives Ñ.
        got.sort();
        QCOMPARE(got.join(' '), codes);

        // On the local file the translated statement must be planned as a SEARCH, an index
        // look-up, and not a scan of the table.
        if (!teststore::mariadb() && QTest::currentDataTag() == QByteArray("case ignored")) {
            const auto plan = teststore::queryRaw(t, "EXPLAIN QUERY PLAN " + Conexion().translate(sql));
            QVERIFY(!plan.isEmpty());
            QVERIFY2(plan[0].last().toString().startsWith("SEARCH"), qPrintable(plan[0].last().toString()));
        }
    }

    void valuesReadBack()
    {
        TESTSTORE_OPEN_FRESH(t);
        seedSales(t);
        // 3.3000000000000003 is the double just above 3.3.
        teststore::execRaw(t, "INSERT INTO ARTICULOS (codigo_art, precio_compra, precio_venta1, precio_venta2, cantidad) "
                              "VALUES ('N1', 139.93, 100000, 3.3000000000000003, 150)");
        QVERIFY(AbrirRecordset("Select * From ARTICULOS Where codigo_art = 'N1'"));
        ado::Recordset& rs = *gRecordset;
        // ARTICULOS has 18 columns, and column 7 is cantidad.
        QCOMPARE(rs.FieldCount(), 18);
        QCOMPARE(rs.Fields("precio_compra").Text(), QString("139.93"));
        QCOMPARE(rs.Fields("Precio_Venta1").Text(), QString("100000"));
        // The extra digit of the stored double does not show in the text.
        QCOMPARE(rs.Fields("PRECIO_VENTA2").Text(), QString("3.3"));
        QCOMPARE(rs.Fields(7).Text(), QString("150"));
        QVERIFY(rs.Fields("descripcion_art").IsNull());
        QCOMPARE(rs.Fields("descripcion_art").Text(), QString());
        QVERIFY(AbrirRecordset("Select fecha, fecha_vencimiento From Ventas Where codigo_fac = 2"));
        // Dates read back day first: 2024-02-10 becomes 10/02/2024.
        QCOMPARE(gRecordset->Fields(0).Text(), QString("10/02/2024"));
        QCOMPARE(gRecordset->Fields("FECHA_VENCIMIENTO").Value().toDate(), QDate(2024, 3, 10));
        QVERIFY(AbrirRecordset("Select max(fecha) From Ventas"));
        QCOMPARE(gRecordset->Fields(0).Text(), QString("10/02/2024"));
        QVERIFY(AbrirRecordset("Select * From Kardex Order by Fecha DESC"));
        // The newest stock-card entry is the sale of 1 February, with a balance of 6.
        QCOMPARE(gRecordset->Fields("fecha").Text(), QString("01/02/2024"));
        QCOMPARE(gRecordset->Fields("saldo").Text(), QString("6"));
    }

    // The first row of a result and the rows after it reach the layer by
    // different roads: every kind of value must read the same on each.
    void laterRowsReadAsTheFirst_data()
    {
        QTest::addColumn<QString>("columns");  // of ARTICULOS besides the code
        QTest::addColumn<QString>("values");
        QTest::addColumn<QString>("select");  // what is read back, ordered by code
        QTest::addColumn<bool>("localOnly");  // values only the local file keeps
        QTest::newRow("texts") << "descripcion_art, ubicacion, observaciones_art, nombre_prov1"
                               << "'ÑANDÚ AZÚCAR', 'PASILLO 4', '', NULL"
                               << "codigo_art, descripcion_art, ubicacion, "
                                  "observaciones_art, nombre_prov1"
                               << false;
        QTest::newRow("numbers") << "precio_compra, precio_venta1, impuesto, cantidad, stock_minimo"
                                 << "12.5, 100, 18, -3, NULL"
                                 << "precio_compra, precio_venta1, impuesto, cantidad, stock_minimo" << false;
        QTest::newRow("amounts of many digits") << "precio_compra, precio_venta1, precio_venta2, precio_venta3"
                                                << "0.1, 1234567.8912345, -0.000001, 1e20"
                                                << "precio_compra, precio_venta1, precio_venta2, precio_venta3" << false;
        QTest::newRow("dates") << "fecha_ingreso_art"
                               << "'2024-01-05'"
                               << "fecha_ingreso_art, codigo_art" << false;
        QTest::newRow("aggregates") << "precio_compra, cantidad, fecha_ingreso_art"
                                    << "2.25, 7, '2023-12-31'"
                                    << "count(*), max(precio_compra), sum(cantidad), min(fecha_ingreso_art), max(codigo_art)" << false;
        QTest::newRow("expressions") << "precio_compra, cantidad"
                                     << "2.5, 4"
                                     << "precio_compra * 2, cantidad + 1, 'FIJO', NULL" << false;
        QTest::newRow("text where a number or date belongs") << "precio_compra, cantidad, fecha_ingreso_art, impuesto"
                                                             << "'abc', '12', 'pendiente', 2.5"
                                                             << "precio_compra, cantidad, fecha_ingreso_art, impuesto" << true;
        QTest::newRow("bytes in a text column") << "descripcion_art"
                                                << "x'00ff41'"
                                                << "descripcion_art" << true;
    }
    // Each case inserts three rows that differ only in their code. Every column of rows 2 and 3
    // must then match row 1 in type, value, nullness and text.
    void laterRowsReadAsTheFirst()
    {
        QFETCH(QString, columns);
        QFETCH(QString, values);
        QFETCH(QString, select);
        QFETCH(bool, localOnly);
        if (localOnly && teststore::mariadb())
            QSKIP("the server refuses such values");
        TESTSTORE_OPEN_FRESH(t);
        for (const char* code : {"K1", "K2", "K3"})
            teststore::execRaw(t, QString("INSERT INTO ARTICULOS (codigo_art, %1) VALUES ('%2', %3)").arg(columns, code, values));
        // Grouping by code keeps one row per article, so aggregates still give three rows.
        const bool grouped = select.contains("count(");
        QVERIFY(
            AbrirRecordset("Select " + select + " From ARTICULOS" + (grouped ? " Group By codigo_art" : "") + " Order By codigo_art"));
        ado::Recordset& rs = *gRecordset;
        QCOMPARE(rs.RecordCount(), 3L);
        QVector<QVariant> first;
        QStringList firstTexts;
        for (int i = 0; i < rs.FieldCount(); ++i) {
            first << rs.Fields(i).Value();
            firstTexts << rs.Fields(i).Text();
        }
        for (int row = 2; row <= 3; ++row) {
            rs.MoveNext();
            for (int i = 0; i < rs.FieldCount(); ++i) {
                const QVariant v = rs.Fields(i).Value();
                // The code is each row's own; every other value is the same.
                const bool code = firstTexts[i] == "K1";
                const QString what = QString("row %1, %2: %3 (type %4), first %5 (type %6)")
                                         .arg(row)
                                         .arg(rs.Fields(i).Name(), v.toString())
                                         .arg(v.typeId())
                                         .arg(first[i].toString())
                                         .arg(first[i].typeId());
                QVERIFY2(v.typeId() == first[i].typeId() && (code || v == first[i]), qPrintable(what));
                QCOMPARE(rs.Fields(i).IsNull(), first[i].isNull());
                QCOMPARE(rs.Fields(i).Text(), code ? "K" + QString::number(row) : firstTexts[i]);
            }
        }
    }

    // A list reads its long result again each time its window comes to the
    // front: from an unchanged local file the rows it holds come back as
    // they are, and every change made since shows, here or by another
    // connection, but none a unit undid.
    void longResultReadAgain()
    {
        TESTSTORE_OPEN_FRESH(t);
        QStringList values;
        for (int i = 0; i < 1500; ++i)
            values << QString("('L%1', 'ARTICULO %2', %2)").arg(i, 4, 10, QChar('0')).arg(i);
        teststore::execRaw(t, "INSERT INTO ARTICULOS (codigo_art, descripcion_art, cantidad) VALUES " + values.join(','));
        const QString sql = "Select codigo_art, descripcion_art, cantidad From ARTICULOS Order By codigo_art";
        auto read = [&] {
            if (!AbrirRecordset(sql) || gRecordset->RecordCount() != 1500)
                teststore::fail("the list was not read: " + msgtest::texts().join('|'));
            return gRecordset->rows();
        };
        ado::RowStorePtr shown = read();
        shown = read();
        // The stores from the last two reads compare equal only on the local file.
        QCOMPARE(read() == shown, !teststore::mariadb());

        QVERIFY(AbrirRecordset("Update ARTICULOS Set cantidad = 7 Where codigo_art = 'L0001'"));
        shown = read();
        // Rows count from 0, so row 1 is L0001, and column 2 is cantidad.
        QCOMPARE(shown->text(1, 2), QString("7"));
        // Reads again before the next change, so the change comes after a read that could be
        // reused.
        shown = read();
        // Changed past the layer, the way another connection would change it.
        teststore::execRaw(t, "UPDATE ARTICULOS SET descripcion_art = 'OTRO' WHERE codigo_art = 'L0002'");
        shown = read();
        QCOMPARE(shown->text(2, 1), QString("OTRO"));
        shown = read();
        Conexion().BeginTrans();
        QVERIFY(AbrirRecordset("Update ARTICULOS Set cantidad = 99 Where codigo_art = 'L0003'"));
        // Inside the unit the rolled-back value shows at first.
        QCOMPARE(read()->text(3, 2), QString("99"));
        Conexion().RollbackTrans();
        QCOMPARE(read()->text(3, 2), QString("3"));
        // The rollback returns L0003 to 3, its first value, and keeps the 7 committed before.
        QCOMPARE(read()->text(1, 2), QString("7"));
        QVERIFY(msgtest::calls().isEmpty());
    }

    // Statistics that no longer fit their table mislead the local file's
    // planner worse than none: the client table counted at its one seed row
    // is scanned whole for every invoice of the list. Signing in counts
    // again every table that grew far from its statistics or has rows and
    // none: from the set-up's seed rows, as the tables grow from empty, and
    // on a file made before statistics were kept.
    void statisticsFollowTheStore_data()
    {
        // Each entry is the highest client number after that round. Clients from the last entry +
        // 1 up to it are added each round.
        QTest::addColumn<QList<int>>("clients");  // the clients at each sign-in
        QTest::addColumn<bool>("withoutStatistics");
        QTest::newRow("one client, then three") << QList<int>{1, 3} << false;
        QTest::newRow("two, sixty, a thousand") << QList<int>{2, 60, 1000} << false;
        QTest::newRow("file without statistics") << QList<int>{40} << true;
    }
    void statisticsFollowTheStore()
    {
        QFETCH(QList<int>, clients);
        QFETCH(bool, withoutStatistics);
        if (teststore::mariadb())
            QSKIP("the server keeps its own statistics");
        TESTSTORE_FRESH(t);
        if (withoutStatistics)
            teststore::execRaw(t, "DROP TABLE sqlite_stat1");
        auto counted = [&](const char* table) {
            // The first number of a sqlite_stat1 stat value is the table's row count, and CAST
            // reads just that number.
            return teststore::scalarRaw(t, QString("SELECT max(CAST(stat AS INTEGER)) FROM sqlite_stat1 WHERE tbl = '%1'").arg(table))
                .toInt();
        };
        int from = 1, invoices = 0;
        for (const int to : clients) {
            QStringList rows, sales;
            for (int i = from; i <= to; ++i)
                rows << QString("('C%1', 'CLIENTE %1')").arg(i);
            for (int i = 0; i < 1500; ++i, ++invoices)
                sales << QString("(%1, 'C%2', '2024-01-05', 1, '1')").arg(invoices + 1).arg(invoices % to + 1);
            if (!rows.isEmpty())
                teststore::execRaw(t, "INSERT INTO CLIENTES (codigo_cli, nombre_cli) VALUES " + rows.join(','));
            teststore::execRaw(t, "INSERT INTO Ventas (codigo_fac, codigo_cli, fecha, codigo_emp, codigo_usu) VALUES " + sales.join(','));
            from = to + 1;
            // Signing in again is what must count the tables again.
            ReiniciarVariablesGlobales();
            teststore::openOn(Conexion(), t);
            // The count is one above to. For {2, 60, 1000}, after the second round CLIENTES counts
            // 61 and Ventas 3000.
            QCOMPARE(counted("CLIENTES"), to + 1);
            QCOMPARE(counted("Ventas"), invoices);
            QStringList plan;
            for (const QVariantList& r : teststore::queryRaw(
                     t, "EXPLAIN QUERY PLAN Select Ventas.codigo_fac, CLIENTES.nombre_cli From CLIENTES, Ventas Where "
                        "CLIENTES.codigo_cli = Ventas.codigo_cli And Ventas.codigo_emp = 1 Order By fecha DESC, codigo_fac DESC"))
                plan << r.last().toString();
            // A scan of CLIENTES means the planner ignored the index on the client code.
            QVERIFY2(!plan.join('|').contains("SCAN CLIENTES"), qPrintable(plan.join('|')));
        }
        ReiniciarVariablesGlobales();
    }

    // The program ends at once, past Qt's own end: the statistics of what
    // came in since signing in are brought up to date all the same.
    void statisticsAtTheProgramsEnd()
    {
        if (teststore::mariadb())
            QSKIP("the server keeps its own statistics");
        TESTSTORE_FRESH(t);
        // One child with --termina signs in on t, adds 30 clients and ends through EndProgram.
        procesos::CorrerHijos(this, 1, "--termina", t, [](int) { return QStringList(); }, 60000);
        QCOMPARE(teststore::scalarRaw(t, "SELECT max(CAST(stat AS INTEGER)) FROM sqlite_stat1 WHERE tbl = 'CLIENTES'").toInt(), 31);
    }

    void writingRefusesBadValues_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("accepted");
        // Dates are written day first. 29/02/2024 exists in a leap year, 31/02/2024 does not, and
        // ISO form is refused. An empty date is accepted and reads back empty.
        QTest::newRow("integer empty") << "cantidad" << "" << false;
        QTest::newRow("integer letters") << "cantidad" << "diez" << false;
        QTest::newRow("integer plain") << "cantidad" << "10" << true;
        // A comma is no decimal point when money is written.
        QTest::newRow("money comma") << "precio_compra" << "1,5" << false;
        QTest::newRow("money point") << "precio_compra" << "1.5" << true;
        QTest::newRow("money empty") << "precio_compra" << "" << false;
        QTest::newRow("impossible date") << "fecha_ingreso_art" << "31/02/2024" << false;
        QTest::newRow("iso date") << "fecha_ingreso_art" << "2024-01-05" << false;
        QTest::newRow("date") << "fecha_ingreso_art" << "29/02/2024" << true;
        QTest::newRow("empty date is no date") << "fecha_ingreso_art" << "" << true;
        QTest::newRow("text takes anything") << "ubicacion" << "12.50" << true;
    }
    void writingRefusesBadValues()
    {
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(bool, accepted);
        TESTSTORE_OPEN_FRESH(t);
        ado::Recordset rs;
        rs.Open("ARTICULOS", Conexion());
        rs.AddNew();
        // The code and the value go in as text.
        long n = errorOf([&] {
            rs.Fields("codigo_art").setValue(QString("X1"));
            rs.Fields(column).setValue(value);
            rs.Update();
        });
        QCOMPARE(n == 0, accepted);
        if (!accepted) {
            // A refused value raises TypeMismatch. CancelUpdate then drops the pending row, and
            // the count checks that nothing was written.
            QCOMPARE(n, long(ado::err::TypeMismatch));
            rs.CancelUpdate();
        }
        QCOMPARE(teststore::scalarRaw(t, "SELECT count(*) FROM ARTICULOS").toInt(), accepted ? 1 : 0);
        if (accepted) {
            QVERIFY(AbrirRecordset("Select " + column + " From ARTICULOS"));
            // An accepted value reads back as the same text it was written with.
            QCOMPARE(gRecordset->Fields(0).Text(), value);
        }
    }

    // A whole-number column from text: signs, halves to even, and what does
    // not fit refused with the overflow error.
    void wholeNumbersFromText_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<long>("error");
        QTest::addColumn<int>("stored");
        // Error 6 is the overflow error the cases expect for values that do not fit.
        QTest::newRow("plus sign") << "+7" << 0L << 7;
        QTest::newRow("minus sign") << "-7" << 0L << -7;
        QTest::newRow("leading zeros") << "0012" << 0L << 12;
        // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
        QTest::newRow("half to even down") << "2.5" << 0L << 2;
        QTest::newRow("half to even up") << "3.5" << 0L << 4;
        // 2147483647 is the largest 32-bit signed integer.
        QTest::newRow("largest") << "2147483647" << 0L << 2147483647;
        QTest::newRow("one past the largest") << "2147483648" << 6L << 0;
        QTest::newRow("below the smallest") << "-2147483649" << 6L << 0;
        QTest::newRow("seventeen digits") << "12345678901234567" << 6L << 0;
    }

    // Money from text is the nearest double to the decimal, as written.
    void moneyFromText_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<double>("stored");
        // The forms ".5" and "5." lack a digit on one side of the point. "123456789012345678.5"
        // has more digits than a double keeps.
        for (const char* v : {"0.1", "12.5", "-3.3", "+7", "1234567.891", "0.000000000000001", "99999999999999.9", "123456789012345678.5",
                              ".5", "5."})
            QTest::newRow(v) << QString(v) << QString(v).toDouble();
    }
    void moneyFromText()
    {
        QFETCH(QString, value);
        QFETCH(double, stored);
        TESTSTORE_OPEN_FRESH(t);
        ado::Recordset rs;
        rs.Open("Select * From ARTICULOS Where 1 = 0", Conexion());
        rs.AddNew();
        rs.Fields("codigo_art").setValue(QString("X1"));
        rs.Fields("precio_compra").setValue(value);
        // Read from the pending row before any Update, so the conversion happens when the value is
        // set.
        const double got = rs.Fields("precio_compra").Value().toDouble();
        QVERIFY2(got == stored, qPrintable(QString::number(got, 'g', 17)));  // exactly, not roughly
    }
    void wholeNumbersFromText()
    {
        QFETCH(QString, value);
        QFETCH(long, error);
        QFETCH(int, stored);
        TESTSTORE_OPEN_FRESH(t);
        ado::Recordset rs;
        rs.Open("Select * From ARTICULOS Where 1 = 0", Conexion());
        rs.AddNew();
        const long n = errorOf([&] {
            rs.Fields("codigo_art").setValue(QString("X1"));
            rs.Fields("cantidad").setValue(value);
            rs.Update();
        });
        QCOMPARE(n, error);
        if (!error)
            QCOMPARE(teststore::scalarRaw(t, "SELECT cantidad FROM ARTICULOS").toInt(), stored);
    }

    void numberIntoTextColumnIsItsText()
    {
        TESTSTORE_OPEN_FRESH(t);
        ado::Recordset rs;
        rs.Open("Select * From ARTICULOS", Conexion());
        rs.AddNew();
        // Column 0 is the code, which stores 12.5 as the text '12.5'. Column 13 is ubicacion,
        // which the query below reads.
        rs.Fields(0).setValue(12.5);
        rs.Fields(13).setValue(100000.0);
        rs.Update();
        // A whole double is written without a fraction: 100000.0 becomes '100000'.
        QCOMPARE(teststore::scalarRaw(t, "SELECT ubicacion FROM ARTICULOS WHERE codigo_art = '12.5'").toString(), QString("100000"));
    }

    void apostropheRoundTrip()
    {
        TESTSTORE_OPEN_FRESH(t);
        ado::Recordset rs;
        rs.Open("CLIENTES", Conexion());
        rs.AddNew();
        rs.Fields("codigo_cli").setValue(QString("O'1"));
        rs.Fields("nombre_cli").setValue(QString("PEDRO O'BRIEN"));
        rs.Update();
        // SqlStr quotes the text and doubles the apostrophe, so O'1 is found as written.
        QVERIFY(AbrirRecordset("Select * From CLIENTES Where codigo_cli = " + SqlStr("O'1")));
        QCOMPARE(gRecordset->RecordCount(), 1L);
        QCOMPARE(gRecordset->Fields("nombre_cli").Text(), QString("PEDRO O'BRIEN"));
        // The quoted text cannot widen the statement.
        QVERIFY(AbrirRecordset("Select * From CLIENTES Where codigo_cli = " + SqlStr("x' or '1'='1")));
        // The quoted text is compared as one value, which no client has.
        QCOMPARE(gRecordset->RecordCount(), 0L);
    }

    void pendingRowAutoNumberAndKeptResults()
    {
        TESTSTORE_OPEN_FRESH(t);
        // The six columns leave out ID, the auto-number.
        QVERIFY(AbrirRecordset("Select descripcion, prefijo, desde, hasta, consecutivo, id_sucursal From ncfs"));
        // kept holds the recordset even after AbrirRecordset replaces gRecordset.
        ado::RecordsetPtr kept = gRecordset;
        QCOMPARE(kept->FieldCount(), 6);
        kept->AddNew();
        kept->Fields("descripcion").setValue(QString("CONSUMIDOR FINAL"));
        QCOMPARE(kept->Fields(0).Text(), QString("CONSUMIDOR FINAL"));  // readable before Update
        kept->Fields("id_sucursal").setValue(QString("1"));
        // The row goes in without an ID of its own, and the store assigns one.
        kept->Update();
        QVERIFY(AbrirRecordset("ncfs"));
        QCOMPARE(gRecordset->RecordCount(), 1L);
        const QString id = gRecordset->Fields("ID").Text();
        QVERIFY(!id.isEmpty());
        // The older result survives the newer open.
        QCOMPARE(kept->Fields("descripcion").Text(), QString("CONSUMIDOR FINAL"));
        // A row added through the full table carries its auto-number.
        ado::Recordset rs;
        rs.Open("ncfs", Conexion());
        rs.AddNew();
        rs.Fields("descripcion").setValue(QString("GUBERNAMENTAL"));
        rs.Update();
        // The next auto-number is one above the previous row's ID.
        QCOMPARE(rs.Fields("ID").Text().toInt(), id.toInt() + 1);
        // Editing through the six-column result keeps the ID.
        QVERIFY(AbrirRecordset("Select descripcion, prefijo, desde, hasta, consecutivo, id_sucursal From ncfs Where ID = " + id));
        // The edit must reach the row with that ID even though the result has no ID column.
        gRecordset->Fields("prefijo").setValue(QString("B01"));
        gRecordset->Update();
        QCOMPARE(teststore::scalarRaw(t, "SELECT prefijo FROM ncfs WHERE ID = " + id).toString(), QString("B01"));
    }

    void updateAndDeleteCurrentRow()
    {
        TESTSTORE_OPEN_FRESH(t);
        seedSales(t);
        ado::Recordset rs;
        // Only A1's quantity is selected, and the update must change that row alone.
        rs.Open("Select cantidad From ARTICULOS Where codigo_art = 'A1'", Conexion());
        rs.Fields("cantidad").setValue(QString("42"));
        rs.Update();
        QCOMPARE(teststore::scalarRaw(t, "SELECT cantidad FROM ARTICULOS WHERE codigo_art = 'A1'").toInt(), 42);
        QCOMPARE(teststore::scalarRaw(t, "SELECT cantidad FROM ARTICULOS WHERE codigo_art = 'A2'").toInt(), 0);
        // Two identical lines: deleting the current one leaves the other.
        ado::Recordset lines;
        lines.Open("Select * From Detalles_FacVen Where codigo_fac = 1", Conexion());
        QCOMPARE(lines.RecordCount(), 2L);
        // Removes only the current row of two identical ones.
        lines.Delete();
        QCOMPARE(teststore::scalarRaw(t, "SELECT count(*) FROM Detalles_FacVen").toInt(), 1);
        // The other line remains readable after the delete.
        lines.MoveNext();
        QVERIFY(!lines.Eof());
        QCOMPARE(lines.Fields("codigo_art").Text(), QString("A1"));
    }

    void optimisticConflict()
    {
        TESTSTORE_OPEN_FRESH(t);
        seedSales(t);
        ado::Connection other;
        teststore::openOn(other, t);
        ado::Recordset mine;
        mine.Open("Select * From ARTICULOS Where codigo_art = 'A1'", Conexion());
        ado::Recordset theirs;
        theirs.Open("Select * From ARTICULOS Where codigo_art = 'A1'", other);
        theirs.Fields("cantidad").setValue(QString("99"));
        // theirs commits 99 after mine has read the row.
        theirs.Update();
        mine.Fields("precio_compra").setValue(QString("1"));
        // mine read the row before the change, so its update is refused with Conflict and writes
        // nothing: the 99 stays and so does the price of 12.5.
        QCOMPARE(errorOf([&] { mine.Update(); }), long(ado::err::Conflict));
        QCOMPARE(teststore::scalarRaw(t, "SELECT cantidad FROM ARTICULOS WHERE codigo_art = 'A1'").toInt(), 99);
        QCOMPARE(teststore::scalarRaw(t, "SELECT precio_compra FROM ARTICULOS WHERE codigo_art = 'A1'").toDouble(), 12.5);
        // A row deleted meanwhile is not brought back either.
        ado::Recordset gone;
        gone.Open("Select * From ARTICULOS Where codigo_art = 'A2'", Conexion());
        // Deleted past the layer after gone read the row.
        teststore::execRaw(t, "DELETE FROM ARTICULOS WHERE codigo_art = 'A2'");
        gone.Fields("cantidad").setValue(QString("1"));
        // The update finds no row to change. It is refused rather than inserting the row again.
        QCOMPARE(errorOf([&] { gone.Update(); }), long(ado::err::Conflict));
        QCOMPARE(teststore::scalarRaw(t, "SELECT count(*) FROM ARTICULOS WHERE codigo_art = 'A2'").toInt(), 0);
    }

    void errorNumbers()
    {
        TESTSTORE_OPEN_FRESH(t);
        seedSales(t);
        ado::Recordset rs;
        // A missing table gives NoTable, whether named in a statement or opened by name.
        QCOMPARE(errorOf([&] { rs.Open("Select * From NoHay", Conexion()); }), long(ado::err::NoTable));
        QCOMPARE(errorOf([&] { rs.Open("NoHay", Conexion()); }), long(ado::err::NoTable));
        // Another case or a missing column never reads as a missing table.
        QCOMPARE(errorOf([&] { rs.Open("Select * From kardex", Conexion()); }), 0L);
        const long noColumn = errorOf([&] { rs.Open("Select nohay From ARTICULOS", Conexion()); });
        QVERIFY(noColumn != 0 && noColumn != ado::err::NoTable);
        const long syntax = errorOf([&] { rs.Open("Selec * Fro ARTICULOS", Conexion()); });
        QVERIFY(syntax != 0 && syntax != ado::err::NoTable);
        // Opens the whole table, so AddNew can add a row to it.
        rs.Open("ARTICULOS", Conexion());
        rs.AddNew();
        rs.Fields("codigo_art").setValue(QString("a1"));  // the key ignores case
        QCOMPARE(errorOf([&] { rs.Update(); }), long(ado::err::Duplicate));
        // Drops the refused pending row.
        rs.CancelUpdate();
    }

    void deleteRefusedByRelatedRows()
    {
        TESTSTORE_FRESH(t);
        // Globals are reset because the store was made without opening Conexion, which is opened
        // on it below after the tables are created.
        ReiniciarVariablesGlobales();
        // Each store needs its own syntax for the foreign key. On MariaDB the InnoDB engine is
        // named.
        if (teststore::mariadb()) {
            teststore::execRaw(t, "CREATE TABLE tpadre (id INT PRIMARY KEY) ENGINE=InnoDB");
            teststore::execRaw(t, "CREATE TABLE thijo (id INT, FOREIGN KEY (id) REFERENCES tpadre (id)) ENGINE=InnoDB");
        } else {
            teststore::execRaw(t, "CREATE TABLE tpadre (id INTEGER PRIMARY KEY)");
            teststore::execRaw(t, "CREATE TABLE thijo (id INTEGER REFERENCES tpadre (id))");
        }
        teststore::execRaw(t, "INSERT INTO tpadre VALUES (1)");
        teststore::execRaw(t, "INSERT INTO thijo VALUES (1)");
        teststore::openOn(Conexion(), t);
        ado::Recordset rs;
        // A delete statement and a recordset's Delete are both refused with Related. The count
        // below checks that the parent row stays.
        QCOMPARE(errorOf([&] { rs.Open("Delete From tpadre Where id = 1", Conexion()); }), long(ado::err::Related));
        rs.Open("tpadre", Conexion());
        QCOMPARE(errorOf([&] { rs.Delete(); }), long(ado::err::Related));
        QCOMPARE(teststore::scalarRaw(t, "SELECT count(*) FROM tpadre").toInt(), 1);
    }

    void transactions()
    {
        TESTSTORE_OPEN_FRESH(t);
        seedSales(t);
        ado::Connection& cn = Conexion();
        cn.BeginTrans();
        QVERIFY(AbrirRecordset("Update ARTICULOS Set cantidad = 1 Where codigo_art = 'A1'"));
        // The rollback puts A1's 10 back.
        cn.RollbackTrans();
        QCOMPARE(teststore::scalarRaw(t, "SELECT cantidad FROM ARTICULOS WHERE codigo_art = 'A1'").toInt(), 10);

        // An inner unit joins the outer one: its rollback undoes everything
        // and the outer commit refuses.
        cn.BeginTrans();
        QVERIFY(AbrirRecordset("Update ARTICULOS Set cantidad = 2 Where codigo_art = 'A1'"));
        cn.BeginTrans();
        QVERIFY(AbrirRecordset("Update ARTICULOS Set cantidad = 3 Where codigo_art = 'A2'"));
        // The inner rollback undoes the outer unit as well. The next statement in the unit fails,
        // and so does the outer commit.
        cn.RollbackTrans();
        QVERIFY(errorOf([&] { ado::Recordset r; r.Open("Update ARTICULOS Set cantidad = 4 Where codigo_art = 'A2'", cn); }) != 0);
        QVERIFY(errorOf([&] { cn.CommitTrans(); }) != 0);
        // After the failed commit no unit is left open, and the stock is as seeded.
        QCOMPARE(cn.transactionDepth(), 0);
        QCOMPARE(teststore::scalarRaw(t, "SELECT cantidad FROM ARTICULOS WHERE codigo_art = 'A1'").toInt(), 10);
        QCOMPARE(teststore::scalarRaw(t, "SELECT cantidad FROM ARTICULOS WHERE codigo_art = 'A2'").toInt(), 0);

        cn.BeginTrans();
        cn.BeginTrans();
        QVERIFY(AbrirRecordset("Update ARTICULOS Set cantidad = 5 Where codigo_art = 'A1'"));
        // The inner commit writes nothing by itself. Only the outer one stores the 5.
        cn.CommitTrans();
        cn.CommitTrans();
        QCOMPARE(teststore::scalarRaw(t, "SELECT cantidad FROM ARTICULOS WHERE codigo_art = 'A1'").toInt(), 5);
    }

    void writeHookFailsTheWrite()
    {
        TESTSTORE_OPEN_FRESH(t);
        seedSales(t);
        // The hook throws for any statement naming ARTICULOS, which fails the write before it
        // reaches the store.
        ado::Connection::setWriteHook([](const QString& sql) {
            if (sql.contains("ARTICULOS"))
                throw ado::Error{-1, "inyectado"};
        });
        QVERIFY(!AbrirRecordset("Update ARTICULOS Set cantidad = 1 Where codigo_art = 'A1'"));
        // The hook is removed before the statements that follow.
        ado::Connection::setWriteHook(nullptr);
        // The failure shows as one message with the error number and its text.
        QCOMPARE(msgtest::texts(), QStringList{"Error inesperado N° -1. inyectado"});
        QCOMPARE(teststore::scalarRaw(t, "SELECT cantidad FROM ARTICULOS WHERE codigo_art = 'A1'").toInt(), 10);
    }

    void opensThatFail()
    {
        QTemporaryDir dir;
        ado::Connection cn;
        // A path to a file that does not exist must fail with a number other than MissingFile, and
        // must not create the file.
        cn.Provider = "Microsoft.Jet.OLEDB.4.0";
        const QString missing = dir.filePath("Inventario.qln");
        long n = errorOf([&] { cn.Open(missing); });
        QVERIFY(n != 0 && n != ado::err::MissingFile);
        QVERIFY(!QFile::exists(missing));  // never created by opening
        QVERIFY(!cn.isOpen());

        QFile junk(dir.filePath("basura.qln"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        // 8192 bytes of data that is not a store.
        QByteArray bytes(8192, '\0');
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char((i * 7919 + 13) % 251);
        junk.write(bytes);
        junk.close();
        n = errorOf([&] { cn.Open(junk.fileName()); });
        QVERIFY(n != 0 && n != ado::err::MissingFile);
        QVERIFY(!cn.isOpen());
        // The size is unchanged, so the failed open wrote nothing to the file.
        QCOMPARE(QFileInfo(junk.fileName()).size(), qint64(8192));

        // No server answering on the port.
        ado::Connection srv;
        n = errorOf([&] {
            // Nothing listens on port 1, so the server open fails with a number other than
            // MissingFile or NoTable.
            srv.Open("DRIVER={MySQL ODBC 3.51 Driver};SERVER=127.0.0.1;PORT=1;DATABASE=Inventario;UID=root;PWD=;OPTION=18475");
        });
        QVERIFY(n != 0 && n != ado::err::MissingFile && n != ado::err::NoTable);
        QVERIFY(!srv.isOpen());
    }
};

// Runs the test class. Started with --termina, the binary runs signInAddClientsAndEnd instead.
PROCESOS_GUILESS_MAIN(TstAdodb, "--termina", signInAddClientsAndEnd)
#include "tst_adodb.moc"
