/*
 * Test fixtures that write and read the ARTICULOS and Kardex tables directly through teststore's
 * raw SQL, without going through the windows under test.
 */
#include "Catalogos.h"

namespace fx {

// Each article gets the description "ART" plus its code, tax 16, sale prices 20, 19 and 18, type
// FISICO and a fixed entry date; only code, stock, cost, limits and picture vary. The cost is
// written with 17 significant digits, so the stored double matches the argument.
void articulo(const teststore::Target& t, const QString& codigo, int cantidad, double costo, int minimo, int maximo,
              const QString& imagen)
{
    teststore::execRaw(
        t, QStringLiteral(
               "INSERT INTO ARTICULOS (codigo_art, descripcion_art, precio_compra, impuesto, "
               "precio_venta1, precio_venta2, precio_venta3, cantidad, stock_minimo, stock_maximo, "
               "tipo_art, imagen_art, fecha_ingreso_art) VALUES ('%1', 'ART %1', %2, 16, 20, 19, 18, %3, %4, %5, 'FISICO', '%6', "
               "'2024-03-05')")
               .arg(codigo)
               .arg(costo, 0, 'g', 17)
               .arg(cantidad)
               .arg(minimo)
               .arg(maximo)
               .arg(imagen));
}

// The column name and the code are both placed into the statement as given, the code inside
// quotes.
QVariant campo(const teststore::Target& t, const QString& codigo, const QString& columna)
{
    return teststore::scalarRaw(t, QStringLiteral("SELECT %1 FROM ARTICULOS WHERE codigo_art = '%2'").arg(columna, codigo));
}

int cantidad(const teststore::Target& t, const QString& codigo) { return campo(t, codigo, "cantidad").toInt(); }

double costo(const teststore::Target& t, const QString& codigo) { return campo(t, codigo, "precio_compra").toDouble(); }

teststore::Row guardado(const teststore::Target& t, const QString& codigo)
{
    const QList<teststore::Row> r =
        teststore::rowsRaw(t, QStringLiteral("SELECT * FROM ARTICULOS WHERE codigo_art = '%1'").arg(codigo));
    // No matching row gives a Row with no columns, so the comparison in the test fails, not this
    // helper.
    return r.isEmpty() ? teststore::Row({}, {}) : r.first();
}

QList<teststore::Row> kardex(const teststore::Target& t, const QString& codigo)
{
    return teststore::rowsRaw(t, QStringLiteral("SELECT concepto, unidades_entrantes, unidades_salientes, saldo, precio_compra "
                                                "FROM Kardex WHERE codigo_art = '%1'")
                                     .arg(codigo));
}

// tabla is appended to the statement as given.
int filas(const teststore::Target& t, const QString& tabla)
{
    return teststore::scalarRaw(t, QStringLiteral("SELECT COUNT(*) FROM ") + tabla).toInt();
}

}  // namespace fx
