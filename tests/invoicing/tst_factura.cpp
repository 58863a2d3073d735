//
// The invoice as a value, with no window: the arithmetic of totals and of
// an apply, and what an apply and an annulment leave in the store.
#include "Facturas.h"
#include "Prueba.h"

#include "Factura.h"
#include "mFunciones.h"
#include "textfmt.h"

using namespace fac;

namespace {

using Lineas = QVector<LineaFactura>;
using Cajas = QHash<int, QString>;  // column (enc::Columna) -> text over the defaults
using Estado = ResultadoAplicar::Estado;

// Reads every Kardex row as "concept +in -out =balance"; for example, a sale of 2 units of A1 from
// a stock of 10 gives "Factura De Venta 42 +0 -2 =8".
QStringList kardex(const teststore::Target& t)
{
    QStringList out;
    for (const teststore::Row& r : teststore::rowsRaw(t, "SELECT concepto, unidades_entrantes, unidades_salientes, saldo "
                                                         "FROM Kardex"))
        out << QStringLiteral("%1 +%2 -%3 =%4")
                   .arg(r["concepto"].toString())
                   .arg(r["unidades_entrantes"].toInt())
                   .arg(r["unidades_salientes"].toInt())
                   .arg(r["saldo"].toInt());
    // The query has no ORDER BY, so the rows are sorted here to keep comparisons against expected
    // lists independent of the store's row order.
    out.sort();
    return out;
}

// What an annulled sale uses: its header and detail tables, an incoming stock movement that puts
// the sold units back, and the Kardex concept prefix. The trailing space lets the invoice number
// follow, giving concepts such as "Factura De Venta Anulada 1", which anularVenta counts.
const TablasAnular kAnularVenta{QStringLiteral("VENTAS"), QStringLiteral("Detalles_FacVen"), EntradaArticulos(),
                                QStringLiteral("Factura De Venta Anulada "), OrigenMovimiento::VentaAnulada};
// For a purchase, the movement is outgoing because the bought units leave again: compraYAnulacion
// sees stock go from 15 back to 10. Its prefix capitalizes "de" differently from the sale's, and
// the expected Kardex texts keep that spelling.
const TablasAnular kAnularCompra{QStringLiteral("Compras"), QStringLiteral("Detalles_FacCom"), SalidaArticulos(),
                                 QStringLiteral("Factura de Compra Anulada "), OrigenMovimiento::CompraAnulada};

}  // namespace

class TstFactura : public Prueba {
    Q_OBJECT
private slots:
    // Net as summed, the running tax rounded half to even after each line.
    void totales_data()
    {
        // Declares the data columns in the order the rows below stream them. The names must match
        // the QFETCH names in totales.
        columnas<Lineas, double, double>("lineas", "neto", "impuesto");
        QTest::newRow("sin lineas") << Lineas{} << 0.0 << 0.0;
        // 2 x 100 gives a net of 200, and 16% of 200 gives a tax of 32.
        QTest::newRow("una") << Lineas{linea("A", "2", "100", "16")} << 200.0 << 32.0;
        // The net keeps its cents unrounded: 3 x 1.25 is 3.75.
        QTest::newRow("neto sin redondear") << Lineas{linea("A", "3", "1.25", "0")} << 3.75 << 0.0;
        // A tax of 100% on 2.5 is 2.5, and rounding the half to even gives 2, not 3.
        QTest::newRow("medio a par") << Lineas{linea("A", "1", "2.5", "100")} << 2.5 << 2.0;
        // Rounded line by line: two halves give 0, not the 1 of their sum.
        QTest::newRow("redondeo corrido") << Lineas{linea("A", "1", "0.5", "100"), linea("B", "1", "0.5", "100")} << 1.0
                                          << 0.0;
        // Line A's quantity "x" makes it add nothing. Net and tax come from B alone: 10, and 10%
        // of 10 is 1.
        QTest::newRow("texto no numerico") << Lineas{linea("A", "x", "100", "16"), linea("B", "1", "10", "10")} << 10.0
                                           << 1.0;
        // Each line's amount to the cent: 1.115 x 3 is 3.35, not 3.345.
        QTest::newRow("tres decimales") << Lineas{linea("A", "3", "1.115", "30")} << 3.35 << 1.0;
        // 10.5 exactly, whatever 0.07 x 150 gives in doubles: to the even 10.
        QTest::newRow("medio exacto") << Lineas{linea("A", "1", "150", "7")} << 150.0 << 10.0;
        // QCOMPARE on doubles is fuzzy, so this row holds the thousand-fold sum of 590.61 to
        // 590610 within that tolerance.
        QTest::newRow("mil lineas") << Lineas(1000, linea("A", "1", "590.61", "0")) << 590610.0 << 0.0;
        // Twelve integer digits plus cents is the largest amount revisarLinea accepts as a line.
        QTest::newRow("el mayor importe") << Lineas{linea("A", "1", "999999999999.99", "0")} << 999999999999.99 << 0.0;
    }
    void totales()
    {
        QFETCH(Lineas, lineas);
        QFETCH(double, neto);
        QFETCH(double, impuesto);
        // The net and tax as numbers, with the rounding described above.
        const TotalesFactura t = CalcularTotales(lineas);
        QCOMPARE(t.neto, neto);
        QCOMPARE(t.impuesto, impuesto);
        // The boxes: empty net and tax with no line, the balance and total
        // their sum, discount and payment reset.
        const CajasTotales c = MostrarTotales(lineas);
        // With no lines, the net and tax boxes stay empty, yet the balance and total still show
        // NumText of 0. The discount and payment boxes are reset to "000".
        const QStringList esperadas{lineas.isEmpty() ? QString() : NumText(neto),
                                    lineas.isEmpty() ? QString() : NumText(impuesto),
                                    "000",
                                    "000",
                                    NumText(neto + impuesto),
                                    NumText(neto + impuesto)};
        // The six boxes in the same order as esperadas: net, tax, discount, payment, balance,
        // total.
        QCOMPARE(QStringList({c.neto, c.impuesto, c.descuento, c.abono, c.saldo, c.total}), esperadas);
    }

    // A line's subtotal, tax included, to whole units with halves to even,
    // exact: 160.5 is 160.
    void subtotal()
    {
        // 150 plus 7% is 160.5, and half to even gives 160.
        QCOMPARE(SubTotalLinea(1, 150, 7), 160.0);
        // 75 plus 18% is 88.5, which goes to the even 88.
        QCOMPARE(SubTotalLinea(1, 75, 18), 88.0);
        // 3 x 90 is 270, and plus 18% that is 318.6, which rounds to 319.
        QCOMPARE(SubTotalLinea(3, 90, 18), 319.0);
        // With no tax, 2.5 still rounds to the even 2.
        QCOMPARE(SubTotalLinea(1, 2.5, 0), 2.0);
    }

    // What keeps a line out of an invoice, against the lines listed.
    void revisarLinea_data()
    {
        // The failure is kept as an int, so the rows hold a plain number rather than the enum
        // type.
        columnas<LineaFactura, Lineas, int>("linea", "otras", "falla");
        const int ok = int(FallaLinea::Ninguna), negativa = int(FallaLinea::Negativa),
                  importe = int(FallaLinea::ImporteMaximo), total = int(FallaLinea::TotalMaximo);
        QTest::newRow("corriente") << linea("A", "3", "1.115", "18") << Lineas{} << ok;
        // A negative quantity, price or tax each gives Negativa in this row and the two that
        // follow.
        QTest::newRow("cantidad negativa") << linea("A", "-1", "10", "0") << Lineas{} << negativa;
        QTest::newRow("precio negativo") << linea("A", "1", "-5", "0") << Lineas{} << negativa;
        QTest::newRow("impuesto negativo") << linea("A", "1", "5", "-18") << Lineas{} << negativa;
        QTest::newRow("el mayor importe") << linea("A", "1", "999999999999.99", "0") << Lineas{} << ok;
        // One cent above 999999999999.99 is over the single-line limit.
        QTest::newRow("trece cifras") << linea("A", "1", "1000000000000", "0") << Lineas{} << importe;
        // A large quantity times a huge price still reports ImporteMaximo, not some other result.
        QTest::newRow("billones por 32767") << linea("A", "32767", "1000000000000", "0") << Lineas{} << importe;
        QTest::newRow("1e17") << linea("A", "1", "100000000000000000", "0") << Lineas{} << importe;
        // 900000000000 plus 18% is 1062000000000, so the tax counts toward the line's amount and
        // pushes it over the limit.
        QTest::newRow("con su impuesto") << linea("A", "1", "900000000000", "18") << Lineas{} << importe;
        // Each line is within the limit alone, but together with the listed line they reach
        // 1000000000000, which gives TotalMaximo.
        QTest::newRow("el total") << linea("A", "1", "500000000000", "0") << Lineas{linea("B", "1", "500000000000", "0")}
                                  << total;
        // 499999999999.99 + 500000000000 is exactly the largest total, so the line is accepted.
        QTest::newRow("el total justo") << linea("A", "1", "499999999999.99", "0")
                                        << Lineas{linea("B", "1", "500000000000", "0")} << ok;
    }
    void revisarLinea()
    {
        QFETCH(LineaFactura, linea);
        QFETCH(Lineas, otras);
        QFETCH(int, falla);
        QCOMPARE(int(RevisarLinea(linea, otras)), falla);
    }

    // Discount and payment as money texts, the rest in cents, and the state
    // from the balance.
    void cuenta_data()
    {
        // textos: net, tax, discount, paid
        columnas<QStringList, int, int, double, double, QString>("textos", "falla", "caja", "total", "saldo", "estado");
        // Converted to int for the same reason as in revisarLinea_data; caja holds the enc column
        // of the failing box, or 0.
        const int ok = int(CuentaAplicar::Falla::Ninguna), dinero = int(CuentaAplicar::Falla::Dinero),
                  negativo = int(CuentaAplicar::Falla::SaldoNegativo);
        // 100 + 16 - 0 gives a total of 116. With nothing paid, the balance is 116 and the state
        // is "Sin Cancelar".
        QTest::newRow("credito") << QStringList{"100", "16", "000", "000"} << ok << 0 << 116.0 << 116.0 << "Sin Cancelar";
        // 100 + 16 - 6 gives 110, paid in full, so the balance is 0 and the state is "Cancelada".
        QTest::newRow("descuento y abono") << QStringList{"100", "16", "6", "110"} << ok << 0 << 110.0 << 0.0 << "Cancelada";
        // Empty and blank discount or payment texts count as zero.
        QTest::newRow("vacios") << QStringList{"100", "0", "", " "} << ok << 0 << 100.0 << 100.0 << "Sin Cancelar";
        // 0.1 + 0.2 is not 0.3 in doubles; in cents it is.
        QTest::newRow("centavos") << QStringList{"0.1", "0.2", "", "0.3"} << ok << 0 << 0.3 << 0.0 << "Cancelada";
        // A net of 10.004 is counted as 10.00 in cents, so paying 10 leaves a balance of 0.
        QTest::newRow("neto a centavos") << QStringList{"10.004", "0", "", "10"} << ok << 0 << 10.0 << 0.0 << "Cancelada";
        // On a money failure, total and balance stay 0, so estado reads "Cancelada". caja names
        // the rejected box.
        QTest::newRow("descuento negativo") << QStringList{"100", "0", "-5", ""} << dinero << int(enc::Descuento) << 0.0 << 0.0
                                            << "Cancelada";
        // A comma is not taken as a decimal separator when applying, although seguir reads "2,5"
        // as 2.
        QTest::newRow("abono con coma") << QStringList{"100", "0", "", "1,5"} << dinero << int(enc::Abono) << 0.0 << 0.0
                                        << "Cancelada";
        // More than two decimals is refused as money.
        QTest::newRow("tres decimales") << QStringList{"100", "0", "", "1.234"} << dinero << int(enc::Abono) << 0.0 << 0.0
                                        << "Cancelada";
        // Both boxes are wrong, and the discount box is reported because it is checked first.
        QTest::newRow("descuento primero") << QStringList{"100", "0", "x", "y"} << dinero << int(enc::Descuento) << 0.0 << 0.0
                                           << "Cancelada";
        // Paying 150 against a total of 100 gives a balance of -50. That is a failure with no box,
        // and the nonzero balance gives "Sin Cancelar".
        QTest::newRow("saldo negativo") << QStringList{"100", "0", "0", "150"} << negativo << 0 << 100.0 << -50.0
                                        << "Sin Cancelar";
    }
    void cuenta()
    {
        QFETCH(QStringList, textos);
        QFETCH(int, falla);
        QFETCH(int, caja);
        QFETCH(double, total);
        QFETCH(double, saldo);
        QFETCH(QString, estado);
        // The texts are passed in the order net, tax, discount, payment.
        const CuentaAplicar c = CalcularAplicar(textos[0], textos[1], textos[2], textos[3]);
        QCOMPARE(int(c.falla), falla);
        QCOMPARE(int(c.caja), caja);
        QCOMPARE(c.total, total);
        QCOMPARE(c.saldo, saldo);
        QCOMPARE(c.estado(), estado);
    }

    // What the total and balance boxes follow while the discount or the
    // payment is typed, half-typed and wrong texts included.
    void seguir_data()
    {
        // textos: net, tax, discount, paid
        columnas<QStringList, QString, QString>("textos", "total", "saldo");
        QTest::newRow("descuento y abono") << QStringList{"100", "16", "6", "110"} << "110" << "0";
        // Empty discount and payment count as zero, so the total and balance both equal 100 + 16.
        QTest::newRow("vacios") << QStringList{"100", "16", "", ""} << "116" << "116";
        // Cents arithmetic shows 0.1 + 0.2 as "0.3" and the balance as exactly "0".
        QTest::newRow("centavos") << QStringList{"0.1", "0.2", "0", "0.3"} << "0.3" << "0";
        // Half-typed texts are read for their leading number: "1." is 1 and "2,5" is 2. That gives
        // 100 - 1 = 99 and 99 - 2 = 97.
        QTest::newRow("a medio escribir") << QStringList{"100", "0", "1.", "2,5"} << "99" << "97";
        // Texts that are not numbers count as zero, so nothing moves.
        QTest::newRow("no es numero") << QStringList{"100", "0", "x", "y"} << "100" << "100";
        // A discount above the net is not refused while typing; the total and balance simply go to
        // -5.
        QTest::newRow("descuento mayor") << QStringList{"10", "0", "15", "0"} << "-5" << "-5";
    }
    void seguir()
    {
        QFETCH(QStringList, textos);
        QFETCH(QString, total);
        QFETCH(QString, saldo);
        // The discount path recomputes both the total and the balance from all four texts.
        const CajasSaldo c = SeguirDescuento(textos[0], textos[1], textos[2], textos[3]);
        QCOMPARE(c.total, total);
        QCOMPARE(c.saldo, saldo);
        // The payment alone moves only the balance, from the total shown.
        QCOMPARE(SeguirAbono(total, textos[3]), saldo);
    }

    // Where the window stands, checked before the money, first failure
    // first.
    void estadoAplicar_data()
    {
        // aviso: empty when the apply goes on
        columnas<bool, int, int, int, QString, int>("nueva", "modoVentana", "modoDetalle", "lineas", "aviso", "estilo");
        // Warnings are compared by text and, when present, by their MsgStyle as an int.
        const int ex = int(MsgStyle::Exclamation);
        const QString aplicada = "Esta factura ya fue aplicada; abra una factura nueva desde el listado de ventas";
        const QString otroModo =
            "La ventana ya no está ingresando una factura nueva; abra una factura nueva desde el listado de ventas";
        const QString linea = "Termine de adicionar o editar el artículo (Actualizar u Omitir) antes de aplicar la factura";
        // A new invoice with window mode 2, detail mode 3 and one line gives no warning, so the
        // apply goes on.
        QTest::newRow("lista") << true << 2 << 3 << 1 << QString() << 0;
        // An invoice that is not new reports "already applied" before any mode is looked at.
        QTest::newRow("ya aplicada") << false << 3 << 3 << 2 << aplicada << ex;
        // A new invoice whose window mode is no longer 2 gets the other-mode warning.
        QTest::newRow("lista cerrada") << true << 3 << 3 << 2 << otroModo << ex;
        // Detail mode 1 gives the line warning even though lines are listed.
        QTest::newRow("adicionando") << true << 2 << 1 << 2 << linea << ex;
        // Detail mode 2 with no lines still gives the line warning, so the detail-mode check comes
        // before the empty-invoice check.
        QTest::newRow("editando sin lineas") << true << 2 << 2 << 0 << linea << ex;
        // Only with detail mode 3 and zero lines does the plain "enter the items" notice appear.
        QTest::newRow("sin lineas") << true << 2 << 3 << 0 << "Ingrese los artículos de la factura" << int(MsgStyle::Plain);
    }
    void estadoAplicar()
    {
        QFETCH(bool, nueva);
        QFETCH(int, modoVentana);
        QFETCH(int, modoDetalle);
        QFETCH(int, lineas);
        QFETCH(QString, aviso);
        QFETCH(int, estilo);
        // The "ventas" word is inserted into the warnings, as in "listado de ventas".
        const auto a = RevisarEstadoAplicar({nueva, modoVentana, modoDetalle, lineas}, QStringLiteral("ventas"));
        // An empty result means no warning, and it compares equal to an empty aviso.
        QCOMPARE(a ? a->texto : QString(), aviso);
        if (a)
            QCOMPARE(int(a->estilo), estilo);
    }

    // The checks against the store before an apply, in their order.
    void revisar_data()
    {
        columnas<QString, Cajas, QString, int, int>("terceros", "cajas", "segunda", "falla", "caja");
        using F = RevisionAplicar::Falla;
        const QString c = "CLIENTES", p = "PROVEEDORES";
        // With the header as aplicable builds it, a sale checked against CLIENTES passes, and in
        // the next row so does a purchase against PROVEEDORES.
        QTest::newRow("venta") << c << Cajas{} << "A1" << int(F::Ninguna) << 0;
        QTest::newRow("compra") << p << Cajas{} << "A1" << int(F::Ninguna) << 0;
        // A well-formed due date passes.
        QTest::newRow("vencimiento") << c << Cajas{{enc::Vencimiento, FormatDate(QDate(2027, 1, 9))}} << "A1" << int(F::Ninguna) << 0;
        // The date, due date and third party are all bad and the second item is missing, yet only
        // the date is reported. It is checked first.
        QTest::newRow("fecha") << c << Cajas{{enc::Fecha, "x"}, {enc::Vencimiento, "x"}, {enc::Tercero, ""}} << "B9" << int(F::Fecha)
                               << int(enc::Fecha);
        // A blank date fails just like an unreadable one.
        QTest::newRow("fecha vacia") << c << Cajas{{enc::Fecha, " "}} << "A1" << int(F::Fecha) << int(enc::Fecha);
        // With a good date, a bad due date is reported as a Fecha failure naming the Vencimiento
        // box, before the empty third party.
        QTest::newRow("vencimiento malo") << c << Cajas{{enc::Vencimiento, "x"}, {enc::Tercero, ""}} << "A1" << int(F::Fecha)
                                          << int(enc::Vencimiento);
        // A blank third party is reported before the unknown user 9.
        QTest::newRow("sin tercero") << c << Cajas{{enc::Tercero, " "}, {enc::Usuario, "9"}} << "A1" << int(F::SinTercero) << 0;
        // An unknown provider is reported before the user.
        QTest::newRow("tercero ausente") << p << Cajas{{enc::Tercero, "NADIE"}, {enc::Usuario, "9"}} << "A1" << int(F::TerceroAusente)
                                         << 0;
        // The unknown user is reported before the missing item B9.
        QTest::newRow("usuario ausente") << c << Cajas{{enc::Usuario, "9"}} << "B9" << int(F::UsuarioAusente) << 0;
        // A company other than the signed-in one fails as UsuarioAusente as well.
        QTest::newRow("otra empresa") << c << Cajas{{enc::Empresa, "2"}} << "A1" << int(F::UsuarioAusente) << 0;
        // Removed on another workstation while the lines were entered.
        QTest::newRow("articulo ausente, venta") << c << Cajas{} << "B9" << int(F::ArticuloAusente) << 0;
        // For purchases too, the missing second item is named in r.articulo.
        QTest::newRow("articulo ausente, compra") << p << Cajas{} << "B9" << int(F::ArticuloAusente) << 0;
    }
    void revisar()
    {
        QFETCH(QString, terceros);
        QFETCH(Cajas, cajas);
        QFETCH(QString, segunda);
        QFETCH(int, falla);
        QFETCH(int, caja);
        // A fresh store holds only item A1, so any segunda other than "A1" is absent.
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        articulo(t, "A1", 10, 100, 90, 80, 0, 60);
        // Two lines of 100 with no tax, paid 200, for third party "0".
        Factura f = aplicable("1", "0", {linea("A1", "1", "100", "0"), linea(segunda, "1", "100", "0")}, "200");
        // Each listed box overwrites the default header text in that column.
        for (auto i = cajas.cbegin(); i != cajas.cend(); ++i)
            f.encabezado[i.key()] = i.value();
        // The code column is chosen to match the third-party table being checked.
        const QString codigo = terceros == "CLIENTES" ? "codigo_cli" : "codigo_prov";
        const RevisionAplicar r = RevisarAplicar(f, terceros, codigo);
        QCOMPARE(int(r.falla), falla);
        QCOMPARE(int(r.caja), caja);
        // articulo is filled only for ArticuloAusente and stays empty otherwise.
        QCOMPARE(r.articulo, falla == int(RevisionAplicar::Falla::ArticuloAusente) ? segunda : QString());
        // RevisarAplicar shows no message; it only returns the failure and the box.
        QCOMPARE(msgtest::texts(), QStringList());
    }

    // A typed NCF is taken only by a sale of the same company.
    void ncfTecleado()
    {
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        // Sale 1 of company 1 already carries NCF "X1".
        teststore::execRaw(t, "INSERT INTO Ventas (codigo_fac, codigo_cli, Estado, codigo_emp, codigo_usu, total, ncf) "
                              "VALUES (1, '0', 'Cancelada', 1, '1', 1, 'X1')");
        QCOMPARE(int(RevisarNcfTecleado("X1")), int(NcfTecleado::Repetido));
        QCOMPARE(int(RevisarNcfTecleado("X2")), int(NcfTecleado::Libre));
        // Changing the global company code changes which company's sales are searched, so "X1"
        // becomes free.
        gCodigoEmp = "2";
        QCOMPARE(int(RevisarNcfTecleado("X1")), int(NcfTecleado::Libre));
    }

    // A sale's apply: header, lines, Kardex, stock, counter and payment.
    void venta_data()
    {
        // tomado: another sale holds number 42 already
        columnas<QString, bool, QString, QString, QStringList>("abono", "tomado", "numero", "estado", "pagos");
        // Paying 354 covers the total, so the sale is "Cancelada" and no receivable payment row is
        // written.
        QTest::newRow("contado") << "354" << false << "42" << "Cancelada" << QStringList{};
        // A partial payment of 30.5 leaves the sale open and writes payment 1 of invoice 42 for
        // 30.5.
        QTest::newRow("abono") << "30.5" << false << "42" << "Sin Cancelar" << QStringList{"42|1|30.5"};
        // With 42 already taken, the sale is stored as 43.
        QTest::newRow("numero tomado") << "354" << true << "43" << "Cancelada" << QStringList{};
    }
    void venta()
    {
        QFETCH(QString, abono);
        QFETCH(bool, tomado);
        QFETCH(QString, numero);
        QFETCH(QString, estado);
        QFETCH(QStringList, pagos);
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        // The counter stands at 41, so the next number is the proposed 42.
        teststore::execRaw(t, "UPDATE empresas SET consecutivo_venta = 41 WHERE codigo_emp = 1");
        // Stocks start at 10 for A1 and 5 for B2.
        articulo(t, "A1", 10, 100, 90, 80, 18, 60);
        articulo(t, "B2", 5, 50, 45, 40, 18, 30);
        if (tomado)
            teststore::execRaw(t, "INSERT INTO Ventas (codigo_fac, codigo_cli, Estado, codigo_emp, codigo_usu, valor_neto, "
                                  "impuesto_total, descuento, abono, saldo, total) "
                                  "VALUES (42, '0', 'Cancelada', 1, '1', 1, 0, 0, 1, 0, 1)");
        // 2 x 100 + 1 x 100 at 18%: 300 and 54.
        const Factura f = aplicable("42", "0", {linea("A1", "2", "100", "18", "60"), linea("B2", "1", "100", "18", "30")},
                                  abono);
        // The balance passed to the apply is read from the header's Saldo box.
        const double saldo = Val(f.campo(enc::Saldo));
        // Range id 0 and false, unlike ventaNcf, which passes a real range id and true.
        const ResultadoAplicar r = AplicarVenta(f, saldo, 0, false);
        QCOMPARE(int(r.estado), int(Estado::Guardada));
        // r.numero is the number actually stored, which can differ from the header's.
        QCOMPARE(r.numero, numero);
        QVERIFY(r.consecutivo);
        const auto v = teststore::rowsRaw(t, "SELECT codigo_cli, total, saldo, Estado FROM Ventas WHERE codigo_fac = "
                                                 + numero);
        QCOMPARE(v.size(), 1);
        QCOMPARE(v[0]["codigo_cli"].toString(), QString("0"));
        // 300 net plus 54 tax.
        QCOMPARE(v[0]["total"].toDouble(), 354.0);
        QCOMPARE(v[0]["saldo"].toDouble(), saldo);
        QCOMPARE(v[0]["Estado"].toString(), estado);
        QCOMPARE(teststore::scalarRaw(t, "SELECT COUNT(*) FROM Detalles_FacVen WHERE codigo_fac = " + numero).toInt(), 2);
        // 10 - 2 = 8.
        QCOMPARE(stock(t, "A1"), 8);
        // 5 - 1 = 4.
        QCOMPARE(stock(t, "B2"), 4);
        // Sorted by kardex(), so the "-1 =4" line comes before "-2 =8".
        QCOMPARE(kardex(t), QStringList({"Factura De Venta " + numero + " +0 -1 =4", "Factura De Venta " + numero + " +0 -2 =8"}));
        // The counter follows the number actually used, so it reads 43 when 42 was taken.
        QCOMPARE(consecutivo(t, "consecutivo_venta").toString(), numero);
        QStringList p;
        // valor_abono goes through NumText, so 30.5 reads "30.5".
        for (const teststore::Row& a : teststore::rowsRaw(t, "SELECT codigo_fac, num_abono, valor_abono FROM Fact_xCobrar"))
            p << QStringLiteral("%1|%2|%3").arg(a["codigo_fac"].toString(), a["num_abono"].toString(),
                                                NumText(a["valor_abono"].toDouble()));
        QCOMPARE(p, pagos);
        cuadran(t, "Ventas", "Fact_xCobrar");
        // The apply shows no message to the clerk.
        QCOMPARE(msgtest::texts(), QStringList());
    }

    // An apply that does not go through leaves the store as it was.
    void ventaNoGuardada_data()
    {
        columnas<QString, QString, QString, bool, int>("cliente", "ncf", "segunda", "compra", "estado");
        // "X1" already belongs to sale 1, so the typed NCF is refused.
        QTest::newRow("ncf repetido") << "0" << "X1" << "A1" << false << int(Estado::NcfManualRepetido);
        // A client that is not in the store makes the apply fail.
        QTest::newRow("cliente ausente") << "NADIE" << "" << "A1" << false << int(Estado::Fallo);
        // The "-" marker makes the test drop the header's last box below, leaving a column
        // missing.
        QTest::newRow("columna ausente") << "0" << "-" << "A1" << false << int(Estado::Fallo);
        // Removed on another workstation after the check before the cash.
        QTest::newRow("articulo ausente") << "0" << "" << "B9" << false << int(Estado::ArticuloAusente);
        // A purchase with a missing item gives the same state and names the item.
        QTest::newRow("articulo ausente, compra") << "0" << "" << "B9" << true << int(Estado::ArticuloAusente);
    }
    void ventaNoGuardada()
    {
        QFETCH(QString, cliente);
        QFETCH(QString, ncf);
        QFETCH(QString, segunda);
        QFETCH(bool, compra);
        QFETCH(int, estado);
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        articulo(t, "A1", 10, 100, 90, 80, 18, 60);
        teststore::execRaw(t, "INSERT INTO Ventas (codigo_fac, codigo_cli, Estado, codigo_emp, codigo_usu, total, ncf) "
                              "VALUES (1, '0', 'Cancelada', 1, '1', 1, 'X1')");
        // The whole store is snapshotted so that any write by a failed apply shows up in the
        // comparison below.
        const QStringList antes = volcado(t);
        Factura f = aplicable("2", cliente, {linea("A1", "1", "100", "18", "60"), linea(segunda, "1", "100", "18", "60")},
                              "236", ncf);
        // The header is one box short, which is the "columna ausente" case.
        if (ncf == "-")
            f.encabezado.removeLast();
        // Purchases go through AplicarCompra with a balance of 0, and sales through AplicarVenta
        // with range id 0.
        const ResultadoAplicar r = compra ? AplicarCompra(f, 0) : AplicarVenta(f, 0, 0, false);
        QCOMPARE(int(r.estado), estado);
        if (r.estado == Estado::ArticuloAusente)
            QCOMPARE(r.articulo, segunda);
        QCOMPARE(volcado(t), antes);
    }

    // An NCF of a range: stored and counted when it is the range's next,
    // given way to the next one when the range moved past it, refused with
    // nothing stored when the range is used up.
    void ventaNcf_data()
    {
        // guardado: "" for nothing stored
        columnas<int, QString, int, QString>("hasta", "propuesto", "estado", "guardado");
        // The range's counter stands at 39 with room up to 500, so the proposed 40 is the next one
        // and is stored as it is.
        QTest::newRow("siguiente") << 500 << "B0100000040" << int(Estado::Guardada) << "B0100000040";
        // The proposal 38 is behind the counter, so the sale takes 40 instead.
        QTest::newRow("atrasado") << 500 << "B0100000038" << int(Estado::Guardada) << "B0100000040";
        // The range ends at 39, the same as its counter, so it is used up and nothing is written.
        QTest::newRow("agotado") << 39 << "B0100000040" << int(Estado::NcfAgotado) << "";
    }
    void ventaNcf()
    {
        QFETCH(int, hasta);
        QFETCH(QString, propuesto);
        QFETCH(int, estado);
        QFETCH(QString, guardado);
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        articulo(t, "A1", 10, 100, 90, 80, 0, 60);
        // The range is created with its counter at 39 and its upper end from the row.
        const int id = rango(t, "Consumidor final", "B01", 1, hasta, 39);
        const QStringList antes = volcado(t);
        // The range id is passed as qint16 together with true, the NCF path of the apply.
        const ResultadoAplicar r = AplicarVenta(aplicable("1", "0", {linea("A1", "1", "100", "0", "60")}, "100", propuesto),
                                                0, qint16(id), true);
        QCOMPARE(int(r.estado), estado);
        // A refused NCF must leave every table as it was.
        if (guardado.isEmpty()) {
            QCOMPARE(volcado(t), antes);
            return;
        }
        QCOMPARE(r.ncf, guardado);
        QVERIFY(r.consecutivoNcf);
        QCOMPARE(teststore::scalarRaw(t, "SELECT ncf FROM Ventas WHERE codigo_fac = 1").toString(), guardado);
        // The counter moves from 39 to 40 after the NCF is stored.
        QCOMPARE(teststore::scalarRaw(t, QString("SELECT consecutivo FROM ncfs WHERE ID = %1").arg(id)).toInt(), 40);
    }

    // A purchase's apply on credit, then its annulment; a second annulment
    // finds it annulled and a missing one is reported gone, both untouched.
    void compraYAnulacion()
    {
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        // The purchase counter stands at 6, so invoice 7 is the next.
        teststore::execRaw(t, "UPDATE empresas SET consecutivo_compra = 6 WHERE codigo_emp = 1");
        articulo(t, "A1", 10, 100, 90, 80, 0, 60);
        // 5 x 40 is 200, paid 50, so a balance of 150 is passed on the next line.
        const Factura f = aplicable("7", "0", {linea("A1", "5", "40", "0", "40")}, "50");
        const ResultadoAplicar r = AplicarCompra(f, 150);
        QCOMPARE(int(r.estado), int(Estado::Guardada));
        QCOMPARE(r.numero, QString("7"));
        // 10 + 5 = 15.
        QCOMPARE(stock(t, "A1"), 15);
        QCOMPARE(consecutivo(t, "consecutivo_compra").toInt(), 7);
        const auto p = teststore::rowsRaw(t, "SELECT codigo_fac, num_abono, valor_abono FROM Fact_xPagar");
        QCOMPARE(p.size(), 1);
        // The amount paid is stored as payment row 50.0.
        QCOMPARE(p[0]["valor_abono"].toDouble(), 50.0);
        cuadran(t, "Compras", "Fact_xPagar");

        // The annulment stores its note "DEVUELTA" in the purchase's notas.
        ResultadoAnular a = AnularFactura(kAnularCompra, "7", "DEVUELTA");
        QVERIFY(a.ok && a.existe && !a.yaAnulada);
        QCOMPARE(teststore::scalarRaw(t, "SELECT Estado FROM Compras WHERE codigo_fac = 7").toString(), QString("Anulada"));
        QCOMPARE(teststore::scalarRaw(t, "SELECT notas FROM Compras WHERE codigo_fac = 7").toString(), QString("DEVUELTA"));
        // The outgoing movement takes the 5 units back out: 15 - 5 = 10.
        QCOMPARE(stock(t, "A1"), 10);
        QCOMPARE(kardex(t), QStringList({"Factura de Compra 7 +5 -0 =15", "Factura de Compra Anulada 7 +0 -5 =10"}));

        // Snapshot of the tables an annulment touches, to show that the next two calls write
        // nothing.
        const QStringList antes = volcado(t, {"Compras", "Detalles_FacCom", "Kardex", "ARTICULOS"});
        // A second annulment succeeds with yaAnulada set, and its note "OTRA" is not stored.
        a = AnularFactura(kAnularCompra, "7", "OTRA");
        QVERIFY(a.ok && a.existe && a.yaAnulada);
        // Invoice 8 was never stored: the call still reports ok, with existe false.
        a = AnularFactura(kAnularCompra, "8", "OTRA");
        QVERIFY(a.ok && !a.existe);
        QCOMPARE(volcado(t, {"Compras", "Detalles_FacCom", "Kardex", "ARTICULOS"}), antes);
    }

    // A sale's annulment puts its stock back and keeps its lines.
    void anularVenta()
    {
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        articulo(t, "A1", 10, 100, 90, 80, 0, 60);
        articulo(t, "B2", 5, 50, 45, 40, 0, 30);
        // 3 x 100 + 2 x 50 = 400, paid in full.
        const Factura f = aplicable("1", "0", {linea("A1", "3", "100", "0", "60"), linea("B2", "2", "50", "0", "30")}, "400");
        QCOMPARE(int(AplicarVenta(f, 0, 0, false).estado), int(Estado::Guardada));
        // 10 - 3 = 7.
        QCOMPARE(stock(t, "A1"), 7);
        // An empty note is allowed.
        const ResultadoAnular a = AnularFactura(kAnularVenta, "1", QString());
        QVERIFY(a.ok && a.existe && !a.yaAnulada);
        QCOMPARE(stock(t, "A1"), 10);
        QCOMPARE(stock(t, "B2"), 5);
        QCOMPARE(teststore::scalarRaw(t, "SELECT Estado FROM Ventas WHERE codigo_fac = 1").toString(), QString("Anulada"));
        // The annulment keeps both detail lines.
        QCOMPARE(teststore::scalarRaw(t, "SELECT COUNT(*) FROM Detalles_FacVen").toInt(), 2);
        // Each detail line gets its own annulment row in Kardex.
        QCOMPARE(teststore::scalarRaw(t, "SELECT COUNT(*) FROM Kardex WHERE concepto = 'Factura De Venta Anulada 1'").toInt(), 2);
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication; no widgets are created here.
QTEST_GUILESS_MAIN(TstFactura)
#include "tst_factura.moc"
