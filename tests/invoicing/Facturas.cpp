/*
 * Store-side fixtures: helpers write rows directly with raw SQL through teststore and read single
 * values back. Expected invoices are built as values with the program's own calculations
 * (SubTotalLinea, CalcularTotales, CalcularAplicar), so expected and stored amounts round the same
 * way. volcado turns tables into sorted text for before-and-after equality. centavos and cuadran
 * check money as whole cents and check the ledger between invoices and their payments.
 */
#include "Facturas.h"

namespace fac {

void firmar(qint32 costeo)
{
    // Company 1 and user 1 are written as text into the globals that windows and store code read;
    // costeo goes straight into gCosteoInventario.
    gCodigoEmp = QStringLiteral("1");
    gCodigoUsu = QStringLiteral("1");
    gPuertoCOM.clear();
    gCosteoInventario = costeo;
}

void articulo(const teststore::Target& t, const QString& codigo, int cantidad, double p1, double p2, double p3, int impuesto,
              double costo, int minimo)
{
    // Doubles are written with 17 significant digits so the SQL text keeps their exact value. The
    // description is "ARTICULO " plus the code, the same text linea() expects.
    teststore::execRaw(t, QStringLiteral(
                              "INSERT INTO ARTICULOS (codigo_art, descripcion_art, precio_compra, impuesto, "
                              "precio_venta1, precio_venta2, precio_venta3, cantidad, stock_minimo, stock_maximo, "
                              "tipo_art, imagen_art) VALUES ('%1', 'ARTICULO %1', %2, %3, %4, %5, %6, %7, %8, 0, 'FISICO', '')")
                              .arg(codigo)
                              .arg(costo, 0, 'g', 17)
                              .arg(impuesto)
                              .arg(p1, 0, 'g', 17)
                              .arg(p2, 0, 'g', 17)
                              .arg(p3, 0, 'g', 17)
                              .arg(cantidad)
                              .arg(minimo));
}

int rango(const teststore::Target& t, const QString& descripcion, const QString& prefijo, int desde, qint64 hasta, qint64 consecutivo,
          const QString& sucursal)
{
    teststore::execRaw(t, QStringLiteral("INSERT INTO ncfs (descripcion, prefijo, desde, hasta, consecutivo, id_sucursal) "
                                         "VALUES ('%1', '%2', %3, %4, %5, '%6')")
                              .arg(descripcion, prefijo)
                              .arg(desde)
                              .arg(hasta)
                              .arg(consecutivo)
                              .arg(sucursal));
    // The new range's ID is read as the highest ID, which holds while nothing else inserts ranges
    // in between.
    return teststore::scalarRaw(t, QStringLiteral("SELECT MAX(ID) FROM ncfs")).toInt();
}

int stock(const teststore::Target& t, const QString& codigo)
{
    // A missing article reads as a null value, and toInt() turns that into 0.
    return teststore::scalarRaw(t, QStringLiteral("SELECT cantidad FROM ARTICULOS WHERE codigo_art = '%1'").arg(codigo)).toInt();
}

int filas(const teststore::Target& t, const QString& tabla)
{
    // tabla is joined into the SQL as it stands, so it must be a plain table name.
    return teststore::scalarRaw(t, QStringLiteral("SELECT COUNT(*) FROM ") + tabla).toInt();
}

QVariant consecutivo(const teststore::Target& t, const QString& columna)
{
    // columna is a column of empresas, for example consecutivo_venta, read for company 1.
    return teststore::scalarRaw(t, QStringLiteral("SELECT %1 FROM empresas WHERE codigo_emp = 1").arg(columna));
}

LineaFactura linea(const QString& codigo, const QString& cantidad, const QString& valor, const QString& impuesto, const QString& costo)
{
    // The subtotal comes from SubTotalLinea on the parsed texts and goes back through NumText, so
    // it is text exactly as the list would hold it.
    return LineaDeTextos(codigo, QStringLiteral("ARTICULO ") + codigo, cantidad, valor, impuesto,
                         NumText(SubTotalLinea(Val(cantidad), Val(valor), Val(impuesto))), costo);
}

Factura aplicable(const QString& numero, const QString& tercero, const QVector<LineaFactura>& lineas, const QString& abono,
                  const QString& ncf, const QDate& fecha)
{
    // The line totals feed CalcularAplicar with a discount of "0" and the given abono, which
    // yields the neto, tax, balance, total and state the header shows.
    const TotalesFactura t = CalcularTotales(lineas);
    const CuentaAplicar c = CalcularAplicar(NumText(t.neto), NumText(t.impuesto), QStringLiteral("0"), abono);
    Factura f;
    // The header is sized to enc::Columnas so every column index is valid; columns set to an empty
    // QString stay empty.
    f.encabezado.resize(enc::Columnas);
    f.encabezado[enc::Numero] = numero;
    f.encabezado[enc::Tercero] = tercero;
    f.encabezado[enc::Fecha] = FormatDate(fecha);
    // A zero balance makes the sale CONTADO. For a total of 100, an abono of "100" gives CONTADO
    // and "3.33" gives CREDITO.
    f.encabezado[enc::FormaPago] = c.saldo == 0 ? QStringLiteral("CONTADO") : QStringLiteral("CREDITO");
    f.encabezado[enc::ValorNeto] = NumText(c.neto);
    f.encabezado[enc::ImpuestoTotal] = NumText(c.impuesto);
    f.encabezado[enc::Descuento] = QStringLiteral("0");
    f.encabezado[enc::Abono] = abono;
    f.encabezado[enc::Saldo] = NumText(c.saldo);
    f.encabezado[enc::Total] = NumText(c.total);
    f.encabezado[enc::Notas] = QString();
    f.encabezado[enc::Estado] = c.estado();
    f.encabezado[enc::Vencimiento] = QString();
    f.encabezado[enc::Empresa] = QStringLiteral("1");
    f.encabezado[enc::Usuario] = QStringLiteral("1");
    f.encabezado[enc::Ncf] = ncf;
    f.lineas = lineas;
    return f;
}

QStringList volcado(const teststore::Target& t, std::initializer_list<const char*> tablas)
{
    QStringList out;
    for (const char* tabla : tablas) {
        QStringList filas;
        for (const QVariantList& r : teststore::queryRaw(t, QStringLiteral("SELECT * FROM ") + QString::fromLatin1(tabla))) {
            QStringList c;
            // NULL is written as "<null>" so it differs from an empty string.
            for (const QVariant& v : r)
                c << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            filas << c.join(QLatin1Char('|'));
        }
        // Rows are sorted so the comparison does not depend on the order the store returns them
        // in.
        filas.sort();
        out << QString::fromLatin1(tabla) + QStringLiteral(": ") + filas.join(QStringLiteral(" / "));
    }
    return out;
}

qint64 centavos(const QVariant& v)
{
    // For example, 64.01 gives r = 6401, and 6401/100 equals the stored double. For
    // 64.00999999999999, r is still 6401, but 64.01 differs from the stored value, so the test
    // fails. qFail does not stop this function, and it still returns r.
    const double r = std::nearbyint(v.toDouble() * 100);
    if (v.toDouble() != r / 100)
        QTest::qFail(qPrintable("no es un valor en centavos: " + v.toString()), __FILE__, __LINE__);
    return qint64(r);
}

void cuadran(const teststore::Target& t, const QString& facturas, const QString& abonos)
{
    for (const teststore::Row& f : teststore::rowsRaw(t, "SELECT codigo_fac, total, abono, saldo, Estado, valor_neto, "
                                                         "impuesto_total, descuento FROM "
                                                             + facturas)) {
        const QString n = f["codigo_fac"].toString();
        qint64 pagado = 0;
        // The invoice number is joined into the SQL as text; it comes from the store's own rows.
        for (const QVariantList& p : teststore::queryRaw(t, "SELECT valor_abono FROM " + abonos + " WHERE codigo_fac = " + n))
            pagado += centavos(p[0]);
        const qint64 total = centavos(f["total"]), abono = centavos(f["abono"]), saldo = centavos(f["saldo"]);
        // For every invoice, total must equal neto plus tax minus discount, all in cents.
        QCOMPARE(total, centavos(f["valor_neto"]) + centavos(f["impuesto_total"]) - centavos(f["descuento"]));
        // A closed invoice must have a zero balance, an abono equal to its total and no payment
        // rows left.
        if (f["Estado"].toString() == "Cancelada") {
            QCOMPARE(saldo, 0);
            QCOMPARE(abono, total);
            QCOMPARE(pagado, 0);
        } else {
            QCOMPARE(f["Estado"].toString(), QString("Sin Cancelar"));
            QCOMPARE(abono, pagado);
            QCOMPARE(saldo, total - pagado);
            // An open invoice must still owe something; a zero balance on it fails.
            QVERIFY(saldo > 0);
        }
    }
}

}  // namespace fac
