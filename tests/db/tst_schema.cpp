// The store's declarations, checked with plain Qt SQL on a fresh store.
#include "Claves.h"
#include "StoreSetup.h"
#include "TestStore.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <QMap>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest/QtTest>

using teststore::Target;

namespace {

// Flattens one row into a pipe-separated string, and prints a null as "<null>" so that it cannot
// be mistaken for an empty string. For example, a row (7, null, "A1") becomes "7|<null>|A1".
QString joined(const QVariantList& row)
{
    QStringList parts;
    for (const QVariant& v : row)
        parts << (v.isNull() ? QStringLiteral("<null>") : v.toString());
    return parts.join(QLatin1Char('|'));
}

// Returns one joined string per row, in the order teststore::queryRaw returns them. Callers that
// compare sets of rows sort the result first, because the two engines need not return rows in the
// same order.
QStringList joinedRows(const Target& t, const QString& sql)
{
    QStringList out;
    for (const QVariantList& row : teststore::queryRaw(t, sql))
        out << joined(row);
    return out;
}

// Kind letters: T text, I whole number, M money, D date, A auto-number.
QString storedKinds(const Target& t, const QString& table)
{
    QStringList out;
    // MariaDB reads column metadata from information_schema.COLUMNS in declaration order and
    // leaves out columns whose EXTRA says INVISIBLE, so those columns never appear in the kinds
    // string.
    if (teststore::mariadb()) {
        const auto rows = teststore::rowsRaw(
            t, QStringLiteral("SELECT COLUMN_NAME, DATA_TYPE, EXTRA FROM information_schema.COLUMNS "
                              "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = '%1' AND EXTRA NOT LIKE '%INVISIBLE%' "
                              "ORDER BY ORDINAL_POSITION")
                   .arg(table));
        for (const teststore::Row& r : rows) {
            const QString type = r["DATA_TYPE"].toString().toLower();
            // A type not mapped below keeps a "?" prefix plus the raw type, for example "?bigint",
            // so a failed comparison shows the unexpected type.
            QString k = QStringLiteral("?") + type;
            // auto_increment is tested first, so an auto-numbered int column is reported as A
            // rather than I.
            if (r["EXTRA"].toString().contains(QLatin1String("auto_increment")))
                k = QStringLiteral("A");
            else if (type == QLatin1String("varchar") || type == QLatin1String("text"))
                k = QStringLiteral("T");
            else if (type == QLatin1String("int"))
                k = QStringLiteral("I");
            else if (type == QLatin1String("double"))
                k = QStringLiteral("M");
            else if (type == QLatin1String("date"))
                k = QStringLiteral("D");
            out << r["COLUMN_NAME"].toString() + QLatin1Char(':') + k;
        }
    } else {
        const bool autoinc = teststore::scalarRaw(t, QStringLiteral("SELECT sql FROM sqlite_master WHERE name = '%1'")
                                                         .arg(table))
                                 .toString()
                                 .contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
        const auto rows =
            teststore::rowsRaw(t, QStringLiteral("SELECT name, type, pk FROM pragma_table_info('%1')").arg(table));
        for (const teststore::Row& r : rows) {
            // Declared types exactly as the data layer maps them.
            const QString type = r["type"].toString();
            QString k = QStringLiteral("?") + type;
            // An INTEGER column is marked A only when the table says AUTOINCREMENT and the column
            // is part of the primary key (pk > 0). Every other INTEGER column falls through to I.
            if (type == QLatin1String("INTEGER") && autoinc && r["pk"].toInt() > 0)
                k = QStringLiteral("A");
            else if (type == QLatin1String("TEXT"))
                k = QStringLiteral("T");
            else if (type == QLatin1String("INTEGER"))
                k = QStringLiteral("I");
            else if (type == QLatin1String("REAL"))
                k = QStringLiteral("M");
            else if (type == QLatin1String("DATE"))
                k = QStringLiteral("D");
            out << r["name"].toString() + QLatin1Char(':') + k;
        }
    }
    // The result is space-separated in column order, for example "marca:T referencia:T". That same
    // string is the expected value in columns_data.
    return out.join(QLatin1Char(' '));
}

QString storedKey(const Target& t, const QString& table)
{
    // Returns the primary-key columns in key order, joined by commas, for example
    // "codigo_fac,codigo_emp" for Ventas. A table with no primary key gives an empty string.
    QStringList cols;
    if (teststore::mariadb()) {
        // On MariaDB the primary key is the constraint named PRIMARY, and ORDINAL_POSITION gives
        // each column's place within the key.
        for (const QVariantList& r : teststore::queryRaw(
                 t, QStringLiteral("SELECT COLUMN_NAME FROM information_schema.KEY_COLUMN_USAGE "
                                   "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = '%1' "
                                   "AND CONSTRAINT_NAME = 'PRIMARY' ORDER BY ORDINAL_POSITION")
                        .arg(table)))
            cols << r[0].toString();
    } else {
        // On SQLite, pk is the column's 1-based position in the primary key and 0 for any other
        // column, so filtering on pk > 0 and sorting by pk gives the key in order.
        for (const QVariantList& r : teststore::queryRaw(
                 t, QStringLiteral("SELECT name FROM pragma_table_info('%1') WHERE pk > 0 ORDER BY pk").arg(table)))
            cols << r[0].toString();
    }
    return cols.join(QLatin1Char(','));
}

// This is the full set of tables a fresh store must hold. tables() compares the set exactly,
// seedRows checks emptiness over it, and everyTableKeyed expects one clustered index for each of
// its fourteen entries.
const QStringList kTables = {
    QStringLiteral("ARTICULOS"),
    QStringLiteral("CLIENTES"),
    QStringLiteral("PROVEEDORES"),
    QStringLiteral("Ventas"),
    QStringLiteral("Compras"),
    QStringLiteral("Detalles_FacVen"),
    QStringLiteral("Detalles_FacCom"),
    QStringLiteral("Fact_xCobrar"),
    QStringLiteral("Fact_xPagar"),
    QStringLiteral("Kardex"),
    QStringLiteral("empresas"),
    QStringLiteral("usuarios"),
    QStringLiteral("ncfs"),
    // Beside the thirteen, the marks of units added later.
    QStringLiteral("marcas"),
};

// A second company and its user, two articles with stock cards, and sales
// and purchases spread over both companies, clients, suppliers and users.
// Invoice 1 exists in both companies; every invoice has two lines; invoice
// 1 of company 1 has two payments, the others one.
void buildWorld(const Target& t)
{
    // Parents go in before the rows that name them: company 2 before its user, articles before
    // their stock cards, clients and suppliers before the invoices built below. Users are
    // (company, code) pairs: (1,'2') here, (2,'1') here, and the seeded (1,'1').
    const QStringList sql = {
        "INSERT INTO empresas (codigo_emp, nombre_emp, costeo_inventario, consecutivo_compra, consecutivo_venta) "
        "VALUES (2, 'SUCURSAL', 'UltimoPrecio', 0, 0)",
        "INSERT INTO usuarios VALUES (1, '2', 'VENDEDOR', 'x', 'Asistente')",
        "INSERT INTO usuarios VALUES (2, '1', 'CAJERO', 'y', 'Asistente')",
        "INSERT INTO ARTICULOS (codigo_art, descripcion_art, cantidad) VALUES ('A1', 'UNO', 5)",
        "INSERT INTO ARTICULOS (codigo_art, descripcion_art, cantidad) VALUES ('A2', 'DOS', 5)",
        "INSERT INTO Kardex VALUES ('A1', '2024-01-02', 'Inventario Inicial', '5', '-', 5, 10)",
        "INSERT INTO Kardex VALUES ('A1', '2024-01-03', 'Factura de Venta', '-', '1', 4, 10)",
        "INSERT INTO Kardex VALUES ('A2', '2024-01-02', 'Inventario Inicial', '5', '-', 5, 20)",
        "INSERT INTO CLIENTES (codigo_cli, nombre_cli) VALUES ('C1', 'CLIENTE UNO')",
        "INSERT INTO CLIENTES (codigo_cli, nombre_cli) VALUES ('C2', 'CLIENTE DOS')",
        "INSERT INTO PROVEEDORES (codigo_prov, nombre_prov) VALUES ('P1', 'PROVEEDOR UNO')",
    };
    for (const QString& s : sql)
        teststore::execRaw(t, s);

    // One invoice header: invoice number, company, client or supplier code, and user code.
    struct Inv { int fac; int emp; const char* party; const char* usu; };
    // Sale 1 exists in companies 1 and 2, and sale 2 only in company 1. Purchase 2 uses supplier
    // "0", the seeded generic supplier, so deleting P1 leaves it.
    const Inv sales[] = {{1, 1, "C1", "1"}, {2, 1, "C2", "2"}, {1, 2, "C1", "1"}};
    const Inv purchases[] = {{1, 1, "P1", "1"}, {2, 1, "0", "2"}, {1, 2, "P1", "1"}};
    // Side 0 fills the sale tables and side 1 the purchase tables. The two sides have the same
    // shape, so one loop body serves both.
    for (int side = 0; side < 2; ++side) {
        const QString head = side == 0 ? QStringLiteral("Ventas") : QStringLiteral("Compras");
        const QString lines = side == 0 ? QStringLiteral("Detalles_FacVen") : QStringLiteral("Detalles_FacCom");
        const QString pays = side == 0 ? QStringLiteral("Fact_xCobrar") : QStringLiteral("Fact_xPagar");
        for (const Inv& i : side == 0 ? sales : purchases) {
            // The values are positional and follow the invoice column order in columns_data.
            // Company goes in the fourteenth position and the user in the fifteenth, so %4 and %5
            // fill codigo_emp and codigo_usu.
            teststore::execRaw(t, QStringLiteral("INSERT INTO %1 VALUES (%2, '%3', '2024-01-03', 'CREDITO', 100, 18, 0, "
                                                 "50, 68, 118, '', 'Sin Cancelar', '2024-02-03', %4, '%5', '')")
                                      .arg(head).arg(i.fac).arg(QLatin1String(i.party)).arg(i.emp)
                                      .arg(QLatin1String(i.usu)));
            // Each invoice gets one line for A1 and one for A2, with the same values in the line
            // column order. A line holds no key in its visible columns.
            for (const char* art : {"A1", "A2"})
                teststore::execRaw(t, QStringLiteral("INSERT INTO %1 VALUES (%2, %3, '%4', 'X', 1, 50, 18, 59, 10)")
                                          .arg(lines).arg(i.fac).arg(i.emp).arg(QLatin1String(art)));
            // Invoice 1 of company 1 gets payments numbered 1 and 2; every other invoice gets
            // payment 1 only. The receivables therefore start as 1|1|1, 1|1|2, 1|2|1 and 2|1|1.
            const int n = (i.fac == 1 && i.emp == 1) ? 2 : 1;
            for (int a = 1; a <= n; ++a)
                teststore::execRaw(t, QStringLiteral("INSERT INTO %1 VALUES (%2, %3, 25, '2024-01-03', %4)")
                                          .arg(pays).arg(i.fac).arg(a).arg(i.emp));
        }
    }
}

// Every table's rows reduced to their identifying columns, sorted.
QMap<QString, QString> worldState(const Target& t)
{
    // Identifying columns for the twelve tables listed here; ncfs and marcas are not tracked. Each
    // value is what joined() makes of one row, so a sale of invoice 1 in company 2 reads "1|2".
    const QMap<QString, QString> queries = {
        {"ARTICULOS", "SELECT codigo_art FROM ARTICULOS"},
        {"Kardex", "SELECT codigo_art FROM Kardex"},
        {"CLIENTES", "SELECT codigo_cli FROM CLIENTES"},
        {"PROVEEDORES", "SELECT codigo_prov FROM PROVEEDORES"},
        {"empresas", "SELECT codigo_emp FROM empresas"},
        {"usuarios", "SELECT codigo_emp, codigo_usu FROM usuarios"},
        {"Ventas", "SELECT codigo_fac, codigo_emp FROM Ventas"},
        {"Compras", "SELECT codigo_fac, codigo_emp FROM Compras"},
        {"Detalles_FacVen", "SELECT codigo_fac, codigo_emp FROM Detalles_FacVen"},
        {"Detalles_FacCom", "SELECT codigo_fac, codigo_emp FROM Detalles_FacCom"},
        {"Fact_xCobrar", "SELECT codigo_fac, codigo_emp, num_abono FROM Fact_xCobrar"},
        {"Fact_xPagar", "SELECT codigo_fac, codigo_emp, num_abono FROM Fact_xPagar"},
    };
    QMap<QString, QString> out;
    for (auto it = queries.cbegin(); it != queries.cend(); ++it) {
        QStringList rows = joinedRows(t, it.value());
        // Sorting makes the comparison independent of engine row order. Duplicates are kept, so
        // identical invoice lines still count: the sale lines of buildWorld read "1|1 1|1 1|2 1|2
        // 2|1 2|1".
        rows.sort();
        out[it.key()] = rows.join(QLatin1Char(' '));
    }
    return out;
}

}  // namespace

// Qt Test runs these private slots in declaration order, and each foo_data feeds foo one row at a
// time. Tests on shared_ run in that order against a single store: textComparison rewrites
// ARTICULOS there, so it must stay after columns and seedRows, which expect the fresh state.
class tst_schema : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void tables();
    void columns_data();
    void columns();
    void seedRows();

    void uniqueKeys_data();
    void uniqueKeys();

    void everyTableKeyed();
    void twinLinesKeyed_data();
    void twinLinesKeyed();

    void cascades_data();
    void cascades();

    void ncfsIdNeverReused();

    void textComparison_data();
    void textComparison();

    void setupLeavesExistingStoreAlone();
    void setupAddsMissingIndexes();

private:
    // This store is created once in initTestCase. Tests that add or delete rows take their own
    // store through TESTSTORE_FRESH instead, except textComparison.
    Target shared_;  // read-only checks share one store
};

void tst_schema::initTestCase()
{
    // This runs once, before any test slot, so every shared check sees the same freshly set-up
    // store.
    shared_ = teststore::fresh();
}

void tst_schema::tables()
{
    // MariaDB lists the current database's tables. SQLite leaves out its own sqlite_ tables, such
    // as sqlite_sequence (which AUTOINCREMENT creates) and sqlite_stat1, so only declared tables
    // count.
    const QString sql = teststore::mariadb()
        ? QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE()")
        : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
    QStringList found = joinedRows(shared_, sql);
    found.sort();
    QStringList expected = kTables;
    expected.sort();
    // Both lists are sorted, so only membership matters. Any extra or missing table fails the
    // check.
    QCOMPARE(found, expected);

    if (teststore::mariadb()) {
        // DISTINCT collapses identical pairs, so a single row means every table uses InnoDB and
        // the same collation. That collation is accent-sensitive, case-insensitive and no-pad,
        // which textComparison relies on.
        const QStringList options = joinedRows(
            shared_, QStringLiteral("SELECT DISTINCT ENGINE, TABLE_COLLATION FROM information_schema.TABLES "
                                    "WHERE TABLE_SCHEMA = DATABASE()"));
        QCOMPARE(options, QStringList{QStringLiteral("InnoDB|utf8mb4_uca1400_nopad_as_ci")});
    }
}

void tst_schema::columns_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("kinds");
    QTest::addColumn<QString>("key");

    QTest::newRow("ARTICULOS") << "ARTICULOS"
        << "codigo_art:T descripcion_art:T precio_compra:M impuesto:I precio_venta1:M precio_venta2:M "
           "precio_venta3:M cantidad:I stock_minimo:I stock_maximo:I observaciones_art:T fecha_ingreso_art:D "
           "imagen_art:T ubicacion:T nombre_prov1:T nombre_prov2:T nombre_prov3:T tipo_art:T"
        << "codigo_art";
    QTest::newRow("CLIENTES") << "CLIENTES"
        << "codigo_cli:T nombre_cli:T identificacion_cli:T direccion_cli:T telefono_cli:T fax_cli:T "
           "notas_cli:T fecha_ingreso_cli:D imagen_cli:T"
        << "codigo_cli";
    QTest::newRow("PROVEEDORES") << "PROVEEDORES"
        << "codigo_prov:T nombre_prov:T identificacion_prov:T direccion_prov:T telefono_prov:T fax_prov:T "
           "notas_prov:T fecha_ingreso_prov:D imagen_prov:T"
        << "codigo_prov";
    // Ventas and Compras share one layout; %1 is the party column, codigo_cli or codigo_prov, in
    // second position.
    const QString invoice = QStringLiteral(
        "codigo_fac:I %1:T fecha:D forma_pago:T valor_neto:M impuesto_total:M descuento:M abono:M saldo:M "
        "total:M notas:T Estado:T fecha_vencimiento:D codigo_emp:I codigo_usu:T ncf:T");
    QTest::newRow("Ventas") << "Ventas" << invoice.arg("codigo_cli") << "codigo_fac,codigo_emp";
    QTest::newRow("Compras") << "Compras" << invoice.arg("codigo_prov") << "codigo_fac,codigo_emp";
    const QString lines = QStringLiteral(
        "codigo_fac:I codigo_emp:I codigo_art:T descripcion_art:T cantidad:I valor_unitario:M impuesto:I "
        "SubTotal:M precio_compra_det:M");
    // An empty key means storedKey finds no primary-key columns for the line tables.
    QTest::newRow("Detalles_FacVen") << "Detalles_FacVen" << lines << "";
    QTest::newRow("Detalles_FacCom") << "Detalles_FacCom" << lines << "";
    const QString pays = QStringLiteral("codigo_fac:I num_abono:I valor_abono:M fecha_abono:D codigo_emp:I");
    QTest::newRow("Fact_xCobrar") << "Fact_xCobrar" << pays << "codigo_fac,codigo_emp,num_abono";
    QTest::newRow("Fact_xPagar") << "Fact_xPagar" << pays << "codigo_fac,codigo_emp,num_abono";
    QTest::newRow("Kardex") << "Kardex"
        << "codigo_art:T fecha:D concepto:T unidades_entrantes:T unidades_salientes:T saldo:I precio_compra:M"
        << "";
    QTest::newRow("empresas") << "empresas"
        << "codigo_emp:I nombre_emp:T identificacion_emp:T direccion_emp:T regimen_emp:T PieFactura1:T "
           "PieFactura2:T PieFactura3:T PieFactura4:T PieFactura5:T PieFactura6:T costeo_inventario:T "
           "consecutivo_compra:I consecutivo_venta:I prefijo_ncf:T desde_ncf:I hasta_ncf:I consecutivo_ncf:I"
        << "codigo_emp";
    QTest::newRow("usuarios") << "usuarios"
        << "codigo_emp:I codigo_usu:T nombre_usu:T password_usu:T nivel_usu:T" << "codigo_emp,codigo_usu";
    // ID is the only key and is auto-numbered, the property that ncfsIdNeverReused exercises.
    QTest::newRow("ncfs") << "ncfs"
        << "ID:A descripcion:T prefijo:T desde:I hasta:I consecutivo:I id_sucursal:T" << "ID";
    QTest::newRow("marcas") << "marcas"
                            << "marca:T referencia:T"
                            << "marca";
}

void tst_schema::columns()
{
    QFETCH(QString, table);
    QFETCH(QString, kinds);
    QFETCH(QString, key);

    // The kinds string checks names, order and types together; the key check is separate because
    // the key can differ from the first column.
    QCOMPARE(storedKinds(shared_, table), kinds);
    QCOMPARE(storedKey(shared_, table), key);

    // What "Select *" hands the windows, which copy column i into box i.
    QStringList names;
    // The expected column names are cut from the kinds string, so "codigo_art:T" yields
    // "codigo_art". columnsRaw must return these names in exactly this order, because position
    // decides which box a value lands in.
    for (const QString& nk : kinds.split(QLatin1Char(' ')))
        names << nk.section(QLatin1Char(':'), 0, 0);
    QCOMPARE(teststore::columnsRaw(shared_, table), names);
}

void tst_schema::seedRows()
{
    // The seeded company 1 starts with every counter and invoice-number range at zero.
    QCOMPARE(joinedRows(shared_, "SELECT codigo_emp, nombre_emp, costeo_inventario, consecutivo_compra, "
                                 "consecutivo_venta, desde_ncf, hasta_ncf, consecutivo_ncf FROM empresas"),
             QStringList{"1|EMPRESA PRINCIPAL|PromedioPonderado|0|0|0|0|0"});
    QCOMPARE(joinedRows(shared_, "SELECT codigo_emp, codigo_usu, nombre_usu, nivel_usu FROM usuarios"),
             QStringList{"1|1|ADMINISTRADOR|Administrador"});
    // The password "1234", as its hash only.
    const QString clave = teststore::scalarRaw(shared_, "SELECT password_usu FROM usuarios").toString();
    // The stored value must pass claves::EsCifrada and must match "1234" through claves::Coincide.
    // On failure the stored value is printed.
    QVERIFY2(claves::EsCifrada(clave) && claves::Coincide("1234", clave), qPrintable(clave));
    QCOMPARE(joinedRows(shared_, "SELECT codigo_cli, nombre_cli FROM CLIENTES"), QStringList{"0|CLIENTE GENERICO"});
    QCOMPARE(joinedRows(shared_, "SELECT codigo_prov, nombre_prov FROM PROVEEDORES"),
             QStringList{"0|PROVEEDOR GENERICO"});
    // Apart from the four seeded tables, every listed table must be empty. This holds only because
    // textComparison, which writes ARTICULOS in this same store, runs later.
    for (const QString& table : kTables) {
        if (table == "empresas" || table == "usuarios" || table == "CLIENTES" || table == "PROVEEDORES")
            continue;
        QVERIFY2(teststore::scalarRaw(shared_, "SELECT COUNT(*) FROM " + table).toInt() == 0, qPrintable(table));
    }
}

void tst_schema::uniqueKeys_data()
{
    QTest::addColumn<QStringList>("fixture");
    // Each row runs on its own store: the fixture rows first, then the duplicate, which must fail,
    // then the near miss, which must succeed on the same store.
    QTest::addColumn<QString>("duplicate");  // must be refused
    QTest::addColumn<QString>("allowed");    // a near miss that must pass

    // This inserts sale 7 for generic client "0" and user "1" in company %1. Inserting it for
    // company 2 needs both company2 and user2 in the fixture, since the user is looked up by
    // company and code.
    const QString sale = "INSERT INTO Ventas (codigo_fac, codigo_cli, codigo_emp, codigo_usu) VALUES (7, '0', %1, '1')";
    const QString purchase =
        "INSERT INTO Compras (codigo_fac, codigo_prov, codigo_emp, codigo_usu) VALUES (7, '0', %1, '1')";
    const QString company2 = "INSERT INTO empresas (codigo_emp, nombre_emp) VALUES (2, 'SUCURSAL')";
    const QString user2 = "INSERT INTO usuarios VALUES (2, '1', 'CAJERO', 'y', 'Asistente')";

    // "ab1" is refused as a duplicate of "AB1", so the article key compares without regard to
    // case. "AB2" is a different key and passes.
    QTest::newRow("ARTICULOS.codigo_art, in another case")
        << QStringList{"INSERT INTO ARTICULOS (codigo_art) VALUES ('AB1')"}
        << "INSERT INTO ARTICULOS (codigo_art) VALUES ('ab1')" << "INSERT INTO ARTICULOS (codigo_art) VALUES ('AB2')";
    // "0" is the seeded generic client, so a second "0" clashes; "00" is a different text and
    // passes.
    QTest::newRow("CLIENTES.codigo_cli") << QStringList{} << "INSERT INTO CLIENTES (codigo_cli) VALUES ('0')"
                                         << "INSERT INTO CLIENTES (codigo_cli) VALUES ('00')";
    QTest::newRow("PROVEEDORES.codigo_prov") << QStringList{} << "INSERT INTO PROVEEDORES (codigo_prov) VALUES ('0')"
                                             << "INSERT INTO PROVEEDORES (codigo_prov) VALUES ('00')";
    QTest::newRow("Ventas.codigo_fac+codigo_emp")
        << QStringList{company2, user2, sale.arg(1)} << sale.arg(1) << sale.arg(2);
    QTest::newRow("Compras.codigo_fac+codigo_emp")
        << QStringList{company2, user2, purchase.arg(1)} << purchase.arg(1) << purchase.arg(2);
    // The same invoice, company and payment number is refused, while payment number 2 of the same
    // invoice is allowed.
    QTest::newRow("Fact_xCobrar.codigo_fac+codigo_emp+num_abono")
        << QStringList{sale.arg(1), "INSERT INTO Fact_xCobrar VALUES (7, 1, 10, '2024-01-01', 1)"}
        << "INSERT INTO Fact_xCobrar VALUES (7, 1, 20, '2024-01-02', 1)"
        << "INSERT INTO Fact_xCobrar VALUES (7, 2, 20, '2024-01-02', 1)";
    QTest::newRow("Fact_xPagar.codigo_fac+codigo_emp+num_abono")
        << QStringList{purchase.arg(1), "INSERT INTO Fact_xPagar VALUES (7, 1, 10, '2024-01-01', 1)"}
        << "INSERT INTO Fact_xPagar VALUES (7, 1, 20, '2024-01-02', 1)"
        << "INSERT INTO Fact_xPagar VALUES (7, 2, 20, '2024-01-02', 1)";
    QTest::newRow("empresas.codigo_emp") << QStringList{}
        << "INSERT INTO empresas (codigo_emp, nombre_emp) VALUES (1, 'OTRA')" << company2;
    // "EMPRESA PRINCIPAL" is the seeded company 1's name, so company names must be unique even
    // with a new code.
    QTest::newRow("empresas.nombre_emp") << QStringList{}
        << "INSERT INTO empresas (codigo_emp, nombre_emp) VALUES (2, 'EMPRESA PRINCIPAL')" << company2;
    QTest::newRow("usuarios.codigo_emp+codigo_usu") << QStringList{company2}
        << "INSERT INTO usuarios VALUES (1, '1', 'OTRO', 'z', 'Asistente')" << user2;
    // "ADMINISTRADOR" belongs to the seeded user of company 1, so refusing it in company 2 shows
    // user names are unique across companies, not just within one.
    QTest::newRow("usuarios.nombre_usu across companies") << QStringList{company2}
        << "INSERT INTO usuarios VALUES (2, '5', 'ADMINISTRADOR', 'z', 'Administrador')" << user2;
}

void tst_schema::uniqueKeys()
{
    QFETCH(QStringList, fixture);
    QFETCH(QString, duplicate);
    QFETCH(QString, allowed);

    // A fresh store per row keeps fixture rows from one case out of the next.
    TESTSTORE_FRESH(t);
    for (const QString& s : fixture)
        teststore::execRaw(t, s);
    QString error;
    // The duplicate runs first; if it were wrongly accepted, the message shows the statement.
    QVERIFY2(!teststore::tryExecRaw(t, duplicate, &error), qPrintable("accepted: " + duplicate));
    // The near miss must pass after the duplicate was refused, and the engine's error is shown if
    // it does not.
    QVERIFY2(teststore::tryExecRaw(t, allowed, &error), qPrintable(allowed + ": " + error));
}

// A cluster copies each changed row to the other nodes by its key: no
// table may leave its rows to the engine's own hidden row number.
void tst_schema::everyTableKeyed()
{
    // InnoDB names its tables "database/table"; the LEFT test keeps this database's tables, and
    // TYPE & 1 picks each table's clustered index.
    if (teststore::mariadb()) {
        const QString own = QStringLiteral("FROM information_schema.INNODB_SYS_TABLES t JOIN information_schema.INNODB_SYS_INDEXES i "
                                           "ON i.TABLE_ID = t.TABLE_ID WHERE LEFT(t.NAME, LENGTH(DATABASE()) + 1) = "
                                           "CONCAT(DATABASE(), '/') AND i.TYPE & 1 = 1");
        // A table has exactly one clustered index, so the count must equal the fourteen tables in
        // kTables.
        QCOMPARE(teststore::scalarRaw(shared_, "SELECT COUNT(*) " + own).toInt(), int(kTables.size()));
        // GEN_CLUST_INDEX is the clustered index InnoDB builds on a hidden row number when a table
        // has no usable key. Any row returned here names a table without one.
        QCOMPARE(joinedRows(shared_, "SELECT t.NAME " + own + " AND i.NAME = 'GEN_CLUST_INDEX'"), QStringList());
    } else {
        // A WITHOUT ROWID table has no rowid. None are allowed, so every table keeps the rowid
        // that twinLinesKeyed and setupAddsMissingIndexes query.
        QCOMPARE(joinedRows(shared_, "SELECT name FROM sqlite_master WHERE type = 'table' AND sql LIKE '%WITHOUT ROWID%'"),
                 QStringList());
    }
}

void tst_schema::twinLinesKeyed_data()
{
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("lines");
    // The header, invoice 7 of company 1, must exist before the lines that belong to it.
    QTest::newRow("sale") << "INSERT INTO Ventas (codigo_fac, codigo_cli, codigo_emp, codigo_usu) VALUES (7, '0', 1, '1')"
                          << "Detalles_FacVen";
    QTest::newRow("purchase") << "INSERT INTO Compras (codigo_fac, codigo_prov, codigo_emp, codigo_usu) VALUES (7, '0', 1, '1')"
                              << "Detalles_FacCom";
}

// Two lines alike in every column are still two rows, each with a key of
// its own that "Select *" does not hand.
void tst_schema::twinLinesKeyed()
{
    QFETCH(QString, head);
    QFETCH(QString, lines);

    TESTSTORE_FRESH(t);
    teststore::execRaw(t, head);
    // The same line is inserted twice, so the two rows agree in every visible column.
    const QString line = QStringLiteral("INSERT INTO %1 VALUES (7, 1, 'A1', 'UNO', 1, 50, 18, 59, 10)").arg(lines);
    teststore::execRaw(t, line);
    teststore::execRaw(t, line);
    // rowid is asked for by name on both engines, and each twin must have its own value.
    const QList<QVariantList> keys = teststore::queryRaw(t, "SELECT rowid FROM " + lines + " ORDER BY rowid");
    QCOMPARE(keys.size(), 2);
    QVERIFY(keys[0][0].toLongLong() < keys[1][0].toLongLong());
    // SELECT * shows two identical rows, which proves the key column is not part of what the
    // windows receive.
    QCOMPARE(joinedRows(t, "SELECT * FROM " + lines), QStringList(2, "7|1|A1|UNO|1|50|18|59|10"));

    // Deleting by the first key removes exactly one twin, and the survivor keeps the second key.
    teststore::execRaw(t, QStringLiteral("DELETE FROM %1 WHERE rowid = %2").arg(lines).arg(keys[0][0].toLongLong()));
    QCOMPARE(teststore::queryRaw(t, "SELECT rowid FROM " + lines), QList<QVariantList>{keys[1]});
}

void tst_schema::cascades_data()
{
    QTest::addColumn<QString>("deletion");
    // Each entry is "table=state after", in worldState's sorted form; it overrides that table's
    // state before the deletion.
    QTest::addColumn<QStringList>("changed");  // "table=rows after", every other table unchanged

    // Deleting A1 takes its two stock cards, leaving only A2's. The invoice lines naming A1 stay.
    QTest::newRow("article takes its stock card, not invoice lines")
        << "DELETE FROM ARTICULOS WHERE codigo_art = 'A1'"
        << QStringList{"ARTICULOS=A2", "Kardex=A2"};
    // C1 holds sale 1 in both companies. Removing it leaves sale 2|1, its two lines, and its one
    // payment.
    QTest::newRow("client takes its sales in both companies")
        << "DELETE FROM CLIENTES WHERE codigo_cli = 'C1'"
        << QStringList{"CLIENTES=0 C2", "Ventas=2|1", "Detalles_FacVen=2|1 2|1", "Fact_xCobrar=2|1|1"};
    QTest::newRow("supplier takes its purchases in both companies")
        << "DELETE FROM PROVEEDORES WHERE codigo_prov = 'P1'"
        << QStringList{"PROVEEDORES=0", "Compras=2|1", "Detalles_FacCom=2|1 2|1", "Fact_xPagar=2|1|1"};
    // Deleting company 2 takes user (2,'1') and invoice 1 of company 2 on both sides; company 1's
    // rows stay.
    QTest::newRow("company takes its users and invoices")
        << "DELETE FROM empresas WHERE codigo_emp = 2"
        << QStringList{"empresas=1", "usuarios=1|1 1|2",
                       "Ventas=1|1 2|1", "Detalles_FacVen=1|1 1|1 2|1 2|1", "Fact_xCobrar=1|1|1 1|1|2 2|1|1",
                       "Compras=1|1 2|1", "Detalles_FacCom=1|1 1|1 2|1 2|1", "Fact_xPagar=1|1|1 1|1|2 2|1|1"};
    // User '1' exists in both companies. Deleting company 1's user removes sale and purchase 1|1
    // only, and leaves invoice 1|2, whose user is company 2's '1'.
    QTest::newRow("user takes only its own company's invoices")
        << "DELETE FROM usuarios WHERE codigo_emp = 1 AND codigo_usu = '1'"
        << QStringList{"usuarios=1|2 2|1",
                       "Ventas=1|2 2|1", "Detalles_FacVen=1|2 1|2 2|1 2|1", "Fact_xCobrar=1|2|1 2|1|1",
                       "Compras=1|2 2|1", "Detalles_FacCom=1|2 1|2 2|1 2|1", "Fact_xPagar=1|2|1 2|1|1"};
    QTest::newRow("sale header takes its lines and payments only")
        << "DELETE FROM Ventas WHERE codigo_fac = 1 AND codigo_emp = 1"
        << QStringList{"Ventas=1|2 2|1", "Detalles_FacVen=1|2 1|2 2|1 2|1", "Fact_xCobrar=1|2|1 2|1|1"};
    // The lowercase table name and the BETWEEN range imitate statements as the program writes
    // them; SQLite accepts the name in any case.
    QTest::newRow("purchase range takes its lines and payments only")
        << "Delete From compras Where codigo_fac Between 1 And 1 And codigo_emp = 1"
        << QStringList{"Compras=1|2 2|1", "Detalles_FacCom=1|2 1|2 2|1 2|1", "Fact_xPagar=1|2|1 2|1|1"};
}

void tst_schema::cascades()
{
    QFETCH(QString, deletion);
    QFETCH(QStringList, changed);

    TESTSTORE_FRESH(t);
    // Every case starts from the same world of rows built by buildWorld.
    buildWorld(t);
    // If any insert during buildWorld recorded a failure, the comparisons below would be
    // meaningless, so the test stops.
    if (QTest::currentTestFailed())
        return;
    // The expected state is the state before, with only the listed tables replaced. Every other
    // table must come out unchanged.
    QMap<QString, QString> expected = worldState(t);
    for (const QString& c : changed)
        expected[c.section(QLatin1Char('='), 0, 0)] = c.section(QLatin1Char('='), 1);

    // Table names in statements come in any case; on MariaDB that is the
    // data layer's business, so the raw statement uses the declared name.
    QString sql = deletion;
    if (teststore::mariadb())
        sql.replace(QLatin1String("From compras"), QLatin1String("From Compras"));
    teststore::execRaw(t, sql);

    const QMap<QString, QString> after = worldState(t);
    // The loop runs over every tracked table. A table missing from after yields an empty string,
    // which fails against any non-empty expected state.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QVERIFY2(after.value(it.key()) == it.value(),
                 qPrintable(QStringLiteral("%1: got [%2], want [%3]").arg(it.key(), after.value(it.key()), it.value())));
}

void tst_schema::ncfsIdNeverReused()
{
    TESTSTORE_FRESH(t);
    const QString add = QStringLiteral(
        "INSERT INTO ncfs (descripcion, prefijo, desde, hasta, consecutivo, id_sucursal) "
        "VALUES ('%1', 'A010010010', 1, 100, 0, '1')");
    teststore::execRaw(t, add.arg("CONSUMIDOR FINAL"));
    teststore::execRaw(t, add.arg("CREDITO FISCAL"));
    // The test does not assume IDs start at 1, only that two inserts reach at least 2 and stay
    // distinct.
    const int last = teststore::scalarRaw(t, "SELECT MAX(ID) FROM ncfs").toInt();
    QVERIFY(last >= 2);
    QCOMPARE(teststore::scalarRaw(t, "SELECT COUNT(DISTINCT ID) FROM ncfs").toInt(), 2);

    // With IDs 1 and 2, deleting 2 and inserting again must give 3 or more, never 2 again. Without
    // AUTOINCREMENT, SQLite takes the largest rowid plus one and would hand back 2.
    teststore::execRaw(t, QStringLiteral("DELETE FROM ncfs WHERE ID = %1").arg(last));
    teststore::execRaw(t, add.arg("GUBERNAMENTAL"));
    QVERIFY(teststore::scalarRaw(t, "SELECT ID FROM ncfs WHERE descripcion = 'GUBERNAMENTAL'").toInt() > last);

    QString error;
    // An insert with no descripcion must be refused.
    QVERIFY2(!teststore::tryExecRaw(t, "INSERT INTO ncfs (prefijo) VALUES ('B01')", &error),
             "a range without a description was accepted");
}

void tst_schema::textComparison_data()
{
    // Each row gives a filter, the expected count among the two articles that textComparison
    // inserts, and whether Unicode case folding is needed.
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("matches");
    QTest::addColumn<bool>("needsUnicodeFold");

    // "leche entera" must match "LECHE ENTERA", so equality ignores ASCII case.
    QTest::newRow("= ignores case") << "descripcion_art = 'leche entera'" << 1 << false;
    QTest::newRow("LIKE ignores case") << "descripcion_art LIKE 'lec%'" << 1 << false;
    // "CAFE" must not match "CAFÉ", so an accent still counts as a difference.
    QTest::newRow("= keeps accents") << "descripcion_art = 'CAFE'" << 0 << false;
    // A trailing blank still makes the values differ, as a no-pad collation requires.
    QTest::newRow("= counts trailing blanks") << "descripcion_art = 'LECHE ENTERA '" << 0 << false;
    QTest::newRow("key counts trailing blanks") << "codigo_art = 'L-1 '" << 0 << false;
    QTest::newRow("LIKE keeps accents") << "descripcion_art LIKE 'cafe%'" << 0 << false;
    // SQLite's own NOCASE folds ASCII only; the data layer installs a Unicode
    // fold per connection and tests these through itself.
    QTest::newRow("= ignores case of accented capitals") << "descripcion_art = 'café'" << 1 << true;
    QTest::newRow("LIKE ignores case of accented capitals") << "descripcion_art LIKE 'café%'" << 1 << true;
    // This matches "ÑU-1" only if "ñ" folds to "Ñ", which plain ASCII folding does not do.
    QTest::newRow("key ignores case of accented capitals") << "codigo_art = 'ñu-1'" << 1 << true;
}

void tst_schema::textComparison()
{
    QFETCH(QString, where);
    QFETCH(int, matches);
    QFETCH(bool, needsUnicodeFold);
    // On SQLite the raw connection lacks the data layer's fold, so the rows that need it are
    // skipped there.
    if (needsUnicodeFold && !teststore::mariadb())
        QSKIP("needs the data layer's Unicode case fold");

    // Each row clears the articles and inserts the same two, so a previous row's data never
    // affects the count.
    teststore::execRaw(shared_, "DELETE FROM ARTICULOS");
    teststore::execRaw(shared_, "INSERT INTO ARTICULOS (codigo_art, descripcion_art) VALUES ('ÑU-1', 'CAFÉ')");
    teststore::execRaw(shared_, "INSERT INTO ARTICULOS (codigo_art, descripcion_art) VALUES ('L-1', 'LECHE ENTERA')");
    QCOMPARE(teststore::scalarRaw(shared_, "SELECT COUNT(*) FROM ARTICULOS WHERE " + where).toInt(), matches);
}

void tst_schema::setupLeavesExistingStoreAlone()
{
    TESTSTORE_FRESH(t);
    // This marker row must survive the refused setup calls below.
    teststore::execRaw(t, "INSERT INTO CLIENTES (codigo_cli, nombre_cli) VALUES ('C9', 'QUEDA')");
    QString error;
    if (teststore::mariadb()) {
        // Creating a database that already exists must fail, and the error must name that
        // database.
        QVERIFY(!tarvikdb::createMariaDbDatabase(teststore::serverHost(), teststore::serverPort(), "root", "",
                                                 t.database, false, &error));
        QVERIFY2(error.contains(t.database), qPrintable(error));
    } else {
        // A file that cannot be opened reads as empty, so the isEmpty check also proves the store
        // file was read.
        const auto bytes = [](const QString& path) {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray before = bytes(t.sqlitePath);
        QVERIFY(!before.isEmpty());
        // Running setup on an existing store must fail and leave every byte of the file as it was.
        QVERIFY(!tarvikdb::createSqliteStore(t.sqlitePath, &error));
        QCOMPARE(bytes(t.sqlitePath), before);

        // Nor is a file that is not a store.
        QTemporaryDir dir;
        const QString junk = dir.filePath("Inventario.qln");
        // 4096 random bytes are filled as 1024 32-bit words, size / 4 of them. That is enough that
        // the file cannot pass as a store.
        QByteArray random(4096, 0);
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(random.data()), random.size() / 4);
        QFile f(junk);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(random) == random.size());
        f.close();
        // Setup must refuse the foreign file and leave its bytes unchanged.
        QVERIFY(!tarvikdb::createSqliteStore(junk, &error));
        QCOMPARE(bytes(junk), random);
    }
    // The marker row is read back through the store itself, after the byte checks.
    QCOMPARE(teststore::scalarRaw(t, "SELECT nombre_cli FROM CLIENTES WHERE codigo_cli = 'C9'").toString(),
             QStringLiteral("QUEDA"));
}

namespace {

QStringList indexNames(const Target& t)
{
    // Index names are lowercased so that "Ventas_ncf" and "ventas_ncf" compare equal on both
    // engines. DISTINCT is needed because STATISTICS has one row per indexed column, and the list
    // is sorted for comparison.
    QStringList out;
    const QString sql = teststore::mariadb()
                            ? QStringLiteral("SELECT DISTINCT INDEX_NAME FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE()")
                            : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'");
    for (const QVariantList& r : teststore::queryRaw(t, sql))
        out << r[0].toString().toLower();
    out.sort();
    return out;
}

int addMissing(const Target& t, QString* error)
{
    // This returns what the engine's tarvikdb function returns: the test expects 6 or 3 on a store
    // missing pieces, 0 once complete, and -1 for another program's store.
    return teststore::mariadb() ? tarvikdb::addMissingMariaDbIndexes(teststore::serverHost(), teststore::serverPort(), "root", "",
                                                                     t.database, error)
                                : tarvikdb::addMissingSqliteIndexes(t.sqlitePath, error);
}

}  // namespace

// A store made before the indexes and the marks' table were declared gets
// them, and nothing else changes; a store of some other program is refused
// untouched.
void tst_schema::setupAddsMissingIndexes()
{
    TESTSTORE_FRESH(t);
    // These index names from a fresh store are the state that repair must restore.
    const QStringList full = indexNames(t);
    // Each of these eight indexes must be present in a fresh store.
    for (const char* i :
         {"ventas_ncf", "ventas_fecha", "compras_fecha", "kardex_articulo_fecha", "ventas_pendientes", "compras_pendientes",
          "ventas_lista", "compras_lista"})
        QVERIFY2(full.contains(QLatin1String(i)), i);
    teststore::execRaw(t, "INSERT INTO CLIENTES (codigo_cli, nombre_cli) VALUES ('C9', 'QUEDA')");
    // This existing sale must come through the repair unchanged.
    teststore::execRaw(t, "INSERT INTO Ventas (codigo_fac, codigo_cli, fecha, codigo_emp, ncf) VALUES (7, 'C9', '2010-09-02', 1, 'B0100000001')");
    const bool server = teststore::mariadb();
    // On MariaDB, DROP INDEX needs the table named; in SQLite, index names are unique per
    // database.
    teststore::execRaw(t, server ? "DROP INDEX Ventas_ncf ON Ventas" : "DROP INDEX Ventas_ncf");
    teststore::execRaw(t, server ? "DROP INDEX Kardex_articulo_fecha ON Kardex" : "DROP INDEX Kardex_articulo_fecha");
    // The server's counter of the stock card's order came later too.
    teststore::execRaw(t, "INSERT INTO ARTICULOS (codigo_art) VALUES ('A9')");
    teststore::execRaw(t, "INSERT INTO Kardex VALUES ('A9', '2010-09-02', 'uno', '1', '-', 1, 1)");
    // Two stock cards for the same article and date differ only by saldo, 1 then 2. Their order of
    // storage is checked again after the repair.
    teststore::execRaw(t, "INSERT INTO Kardex VALUES ('A9', '2010-09-02', 'dos', '1', '-', 2, 1)");
    // And the key of the invoice lines, given to lines stored before it.
    teststore::execRaw(t, "INSERT INTO Compras (codigo_fac, codigo_prov, codigo_emp, codigo_usu) VALUES (7, '0', 1, '1')");
    // Each line table gets two identical lines, which the repair must keep as two rows with two
    // keys.
    for (const char* lines : {"Detalles_FacVen", "Detalles_FacCom"})
        for (int i = 0; i < 2; ++i)
            teststore::execRaw(t, QStringLiteral("INSERT INTO %1 VALUES (7, 1, 'A9', 'NUEVE', 1, 50, 18, 59, 10)").arg(lines));
    // The marks of units came later too.
    teststore::execRaw(t, "DROP TABLE marcas");
    if (server) {
        // On MariaDB the rowid columns are dropped, so the repair must add them back. On SQLite
        // the rowid is built in and is not dropped.
        teststore::execRaw(t, "ALTER TABLE Kardex DROP COLUMN rowid");
        teststore::execRaw(t, "ALTER TABLE Detalles_FacVen DROP COLUMN rowid");
        teststore::execRaw(t, "ALTER TABLE Detalles_FacCom DROP COLUMN rowid");
    }
    const QStringList rowsBefore = joinedRows(t, "SELECT * FROM Ventas ORDER BY codigo_fac");
    // Snapshots through SELECT * show that the repair adds no visible column and changes no value.
    const QStringList kardexBefore = joinedRows(t, "SELECT * FROM Kardex ORDER BY saldo");
    const QStringList salesLinesBefore = joinedRows(t, "SELECT * FROM Detalles_FacVen");
    const QStringList purchaseLinesBefore = joinedRows(t, "SELECT * FROM Detalles_FacCom");

    // The local file's planner also gets statistics of the rows there now.
    const QString ventasStats = QStringLiteral("SELECT count(*) FROM sqlite_stat1 WHERE tbl = 'Ventas'");
    // Before the repair, sqlite_stat1 holds no statistics for Ventas.
    if (!server)
        QCOMPARE(teststore::scalarRaw(t, ventasStats).toInt(), 0);

    QString error;
    // 6 is the two dropped indexes, marcas and the three rowid columns; 3 leaves out the rowid
    // columns, which do not apply on SQLite.
    QCOMPARE(addMissing(t, &error), server ? 6 : 3);
    // After the repair, the index set is the same as a fresh store's, with nothing extra.
    QCOMPARE(indexNames(t), full);
    QCOMPARE(teststore::columnsRaw(t, "marcas"), (QStringList{"marca", "referencia"}));
    if (!server)
        QVERIFY(teststore::scalarRaw(t, ventasStats).toInt() > 0);
    QCOMPARE(joinedRows(t, "SELECT * FROM Ventas ORDER BY codigo_fac"), rowsBefore);
    QCOMPARE(joinedRows(t, "SELECT * FROM Kardex ORDER BY saldo"), kardexBefore);
    // The restored rowid keeps the order of storage: "dos" was stored after "uno", so it comes
    // first in descending order.
    QCOMPARE(joinedRows(t, "SELECT concepto FROM Kardex ORDER BY rowid DESC"), (QStringList{"dos", "uno"}));
    QCOMPARE(joinedRows(t, "SELECT * FROM Detalles_FacVen"), salesLinesBefore);
    QCOMPARE(joinedRows(t, "SELECT * FROM Detalles_FacCom"), purchaseLinesBefore);
    // Each twin line receives its own rowid, two distinct values per table.
    for (const char* lines : {"Detalles_FacVen", "Detalles_FacCom"})
        QCOMPARE(teststore::scalarRaw(t, QStringLiteral("SELECT COUNT(DISTINCT rowid) FROM %1").arg(lines)).toInt(), 2);
    // A second run finds nothing missing, so it returns 0 and changes no index.
    QCOMPARE(addMissing(t, &error), 0);
    QCOMPARE(indexNames(t), full);

    // Another program's store: one table that is not ours.
    if (server) {
        // A separate database holds only a Ventas table, standing for another program's store. Any
        // copy left by an earlier run is dropped first.
        const QString other = t.database + QStringLiteral("_otro");
        teststore::execRaw(t, "DROP DATABASE IF EXISTS `" + other + "`");
        teststore::execRaw(t, "CREATE DATABASE `" + other + "`");
        teststore::execRaw(t, "CREATE TABLE `" + other + "`.Ventas (codigo_emp INT, ncf VARCHAR(20), fecha DATE)");
        Target o = t;
        o.database = other;
        // The repair must refuse it with -1, name the database in its error, and add no index.
        QCOMPARE(tarvikdb::addMissingMariaDbIndexes(teststore::serverHost(), teststore::serverPort(), "root", "", other, &error), -1);
        QVERIFY2(error.contains(other), qPrintable(error));
        QCOMPARE(indexNames(o), QStringList());
        teststore::execRaw(t, "DROP DATABASE `" + other + "`");
    } else {
        // A separate named connection, "otro", builds the foreign file without touching the
        // connection the test store uses.
        QTemporaryDir dir;
        const QString path = dir.filePath("otro.db");
        {
            // The QSqlDatabase object goes out of scope before removeDatabase, because Qt warns
            // when a connection is removed while still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "otro");
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QVERIFY(QSqlQuery(db).exec("CREATE TABLE Ventas (codigo_emp INTEGER, ncf TEXT, fecha DATE)"));
            db.close();
        }
        QSqlDatabase::removeDatabase("otro");
        // The refusal returns -1, its error names the file, and the file gains no index.
        QCOMPARE(tarvikdb::addMissingSqliteIndexes(path, &error), -1);
        QVERIFY2(error.contains(path), qPrintable(error));
        // This target for the foreign file copies the engine setting from t, so indexNames opens
        // it the same way.
        Target o;
        o.sqlitePath = o.connectionString = path;
        o.provider = t.provider;
        QCOMPARE(indexNames(o), QStringList());
    }
}

// This supplies a main() that needs no GUI. The moc include is needed because the Q_OBJECT class
// is defined in this .cpp file.
QTEST_GUILESS_MAIN(tst_schema)
#include "tst_schema.moc"
