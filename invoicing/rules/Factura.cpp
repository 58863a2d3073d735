/*
 * Turns an invoice's header values and line records into money and stored rows. Line amounts go
 * through ImporteLinea into exact cents where they fit. SubTotalLinea, SumarImpuesto and
 * CalcularTotales build on them, falling back to double arithmetic for values the money type
 * refuses. The totals-box helpers and CalcularAplicar give the texts and cent figures the window
 * shows and checks. RevisarAplicar and ArticuloAusente check dates, party, user and articles
 * against the store before anything is written. AplicarVenta, AplicarCompra and AnularFactura each
 * run inside EnTransaccionMarcada and lock the company first; several helpers share the globals
 * gSQL, gRecordset, gIndice and gAbono, so each call replaces what an earlier one left there.
 */
#include "Factura.h"

#include "Dinero.h"
#include "mFunciones.h"
#include "mNumeracionNCF.h"
#include "mAbonos.h"
#include "mUnidad.h"
#include "textfmt.h"

#include <QSet>
#include <cmath>

// Checks c against the size of encabezado and skips an empty slot, so a column with no box reads
// as an empty string instead of dereferencing nothing.
QString Factura::campo(enc::Columna c) const { return c >= 0 && c < encabezado.size() && encabezado[c] ? *encabezado[c] : QString(); }

// ---- lines ----

namespace {

// A rate or quantity as the lines hold them: a whole 16-bit number.
bool Entero16(double v) { return v == std::trunc(v) && std::fabs(v) <= 32768; }

// Whole units, halves to even, of an amount in ten-thousandths of a unit
// (hundredths of a cent).
double UnidadesPar(__int128 diezmilesimas)
{
    // Works on the magnitude so that the truncating / and % treat negatives like positives: -25000
    // gives a = 25000, 2 units with remainder 5000, 2 is even, so the result is -2.
    const bool negativo = diezmilesimas < 0;
    const __int128 a = negativo ? -diezmilesimas : diezmilesimas;
    __int128 unidades = a / 10000;
    const __int128 resto = a % 10000;
    // Above half rounds up; exactly half rounds up only from an odd count: 15000 gives 2, 25000
    // gives 2, 25001 gives 3.
    if (resto > 5000 || (resto == 5000 && unidades % 2 == 1))
        ++unidades;
    return double(negativo ? -unidades : unidades);
}

// The sum of the amounts in cents when every one is an amount of the
// program; as the doubles give it otherwise (a box of old or broken text).
double SumaEnCentavos(std::initializer_list<double> sumandos)
{
    Dinero total;
    double doble = 0;
    bool exacta = true;
    // The double sum is kept alongside the exact one; a single amount that DineroDentroDelMaximo
    // refuses makes the whole result the double sum, so a result is never part cents and part
    // doubles.
    for (double v : sumandos) {
        doble += v;
        if (const std::optional<Dinero> d = DineroDentroDelMaximo(v))
            total += *d;
        else
            exacta = false;
    }
    return exacta ? total.valor() : doble;
}

}  // namespace

// The product is formed in double and then handed to DineroDentroDelMaximo; no value comes back
// when that refuses it.
std::optional<Dinero> ImporteLinea(double cantidad, double valorUnitario) { return DineroDentroDelMaximo(cantidad * valorUnitario); }

double SubTotalLinea(double cantidad, double valorUnitario, double impuesto)
{
    const std::optional<Dinero> importe = ImporteLinea(cantidad, valorUnitario);
    // Falls back to the double formula when the amount has no cents form or the rate is not a
    // whole 16-bit number. Otherwise cents times (100 + rate) are hundredths of a cent: 3 at 10.50
    // with 18% is 3150 × 118 = 371700, which UnidadesPar rounds to 37.
    if (!importe || !Entero16(impuesto))
        return RoundHalfEven((impuesto / 100 + 1) * (valorUnitario * cantidad));
    return UnidadesPar(__int128(importe->centavos()) * (100 + qint64(impuesto)));
}

FallaLinea RevisarLinea(const LineaFactura& l, const QVector<LineaFactura>& otras)
{
    if (l.cantidad < 0 || l.valor_unitario < 0 || l.impuesto < 0)
        return FallaLinea::Negativa;
    // The amount with its tax, before the subtotal rounds it to units.
    const std::optional<Dinero> importe = ImporteLinea(l.cantidad, l.valor_unitario);
    // Compared in hundredths of a cent, the amount's cents times (100 + rate) against the
    // maximum's cents times 100, both widened to __int128 before multiplying; the rate is already
    // known not to be negative here.
    if (!importe || __int128(importe->centavos()) * (100 + l.impuesto) > __int128(kDineroMaximo.centavos()) * 100)
        return FallaLinea::ImporteMaximo;
    // The invoice is judged as it would be with the line added: the copy of otras plus l is
    // totalled, and net plus tax, summed in cents, must still fit the maximum.
    QVector<LineaFactura> todas = otras;
    todas.append(l);
    const TotalesFactura t = CalcularTotales(todas);
    if (!DineroDentroDelMaximo(SumaEnCentavos({t.neto, t.impuesto})))
        return FallaLinea::TotalMaximo;
    return FallaLinea::Ninguna;
}

static bool Numero(const QString& text, double& out)
{
    // Only text that IsPlainNumber accepts after trimming is read, and out is written only then,
    // so a failed read leaves the target as it was.
    const QString t = text.trimmed();
    if (!IsPlainNumber(t))
        return false;
    out = Val(t);
    return true;
}

bool LeerLinea(const QString& codigo, const QString& descripcion, const QString& cantidad, const QString& valor,
               const QString& impuesto, const QString& subTotal, const QString& precioCompra, LineaFactura& linea)
{
    LineaFactura l;
    l.codigo_art = codigo;
    l.descripcion_art = descripcion;
    // Quantity and rate go through CantidadTecleada, the other three through Numero. The first
    // text that fails stops the chain, and since l is a local record, linea is assigned only when
    // all five read.
    if (!CantidadTecleada(cantidad, l.cantidad) || !Numero(valor, l.valor_unitario) || !CantidadTecleada(impuesto, l.impuesto)
        || !Numero(subTotal, l.SubTotal) || !Numero(precioCompra, l.precio_compra))
        return false;
    linea = l;
    return true;
}

LineaFactura LineaDeTextos(const QString& codigo, const QString& descripcion, const QString& cantidad, const QString& valor,
                           const QString& impuesto, const QString& subTotal, const QString& precioCompra)
{
    LineaFactura l;
    if (LeerLinea(codigo, descripcion, cantidad, valor, impuesto, subTotal, precioCompra, l))
        return l;
    // For text that does not read strictly, Val gives what it can, and quantity and rate are
    // rounded half to even and clamped to 16 bits before the cast: 40000 becomes 32767 and 2.5
    // becomes 2.
    l.codigo_art = codigo;
    l.descripcion_art = descripcion;
    l.cantidad = qint16(qBound(-32768.0, RoundHalfEven(Val(cantidad)), 32767.0));
    l.valor_unitario = Val(valor);
    l.impuesto = qint16(qBound(-32768.0, RoundHalfEven(Val(impuesto)), 32767.0));
    l.SubTotal = Val(subTotal);
    l.precio_compra = Val(precioCompra);
    return l;
}

// ---- totals ----

TotalesFactura CalcularTotales(const QVector<LineaFactura>& lineas)
{
    TotalesFactura t;
    Dinero neto;
    double netoDoble = 0;
    bool exacto = true;
    // Net adds each line's amount in cents while every line has one, keeping the double product
    // sum in case one does not. Tax is carried through SumarImpuesto, so it is rounded to whole
    // units after every line, not once at the end.
    for (const LineaFactura& l : lineas) {
        const double q = l.cantidad;
        const double p = l.valor_unitario;
        const double r = l.impuesto;
        netoDoble += q * p;
        if (const std::optional<Dinero> importe = ImporteLinea(q, p))
            neto += *importe;
        else
            exacto = false;
        t.impuesto = SumarImpuesto(t.impuesto, q, p, r);
    }
    // A line past the largest amount is refused as it is entered; one
    // stored before that was so is summed as it always was.
    t.neto = exacto ? neto.valor() : netoDoble;
    return t;
}

double SumarImpuesto(double acumulado, double q, double p, double r)
{
    const std::optional<Dinero> importe = ImporteLinea(q, p);
    // The exact path needs the line's amount in cents, a whole 16-bit rate and a running tax that
    // is a whole amount within the maximum; anything else uses the double formula, still rounded
    // half to even.
    if (!importe || !Entero16(r) || !DineroDentroDelMaximo(acumulado) || acumulado != std::trunc(acumulado))
        return RoundHalfEven(acumulado + (r / 100) * (q * p));
    // In hundredths of a cent: the running tax, and r percent of the cents.
    return UnidadesPar(__int128(qint64(acumulado)) * 10000 + __int128(importe->centavos()) * qint64(r));
}

CajasTotales MostrarTotales(const QVector<LineaFactura>& lineas)
{
    CajasTotales c;
    double neto = 0, impuesto = 0;
    // With no lines the net and tax boxes stay empty, and the balance is formatted from two zeros.
    if (!lineas.isEmpty()) {
        const TotalesFactura t = CalcularTotales(lineas);
        neto = t.neto;
        impuesto = t.impuesto;
        c.neto = NumText(neto);
        c.impuesto = NumText(impuesto);
    }
    c.descuento = c.abono = QStringLiteral("000");
    // Total takes the same text as the balance, since no discount or payment applies yet.
    c.saldo = NumText(SumaEnCentavos({neto, impuesto}));
    c.total = c.saldo;
    return c;
}

CajasSaldo SeguirDescuento(const QString& neto, const QString& impuesto, const QString& descuento,
                           const QString& abono)
{
    CajasSaldo c;
    // The box texts are read with Val and summed in cents, the discount negated. The balance then
    // applies SeguirAbono to the freshly formatted total text, so both boxes follow the same
    // rounding.
    c.total = NumText(SumaEnCentavos({Val(neto), Val(impuesto), -Val(descuento)}));
    c.saldo = SeguirAbono(c.total, abono);
    return c;
}

QString SeguirAbono(const QString& total, const QString& abono) { return NumText(SumaEnCentavos({Val(total), -Val(abono)})); }

std::optional<AvisoAplicar> RevisarEstadoAplicar(const EstadoAplicar& e, const QString& listado)
{
    // The checks run in this order and the first that fails gives the warning. Only the last is
    // shown plain; the others keep the default style.
    if (!e.nueva)
        return AvisoAplicar{QStringLiteral("Esta factura ya fue aplicada; abra una factura nueva desde el listado de ") + listado};
    // The list's "Salir" leaves the window open outside the entry of a new
    // invoice: nothing may be stored from it then.
    if (e.modoVentana != 2)
        return AvisoAplicar{
            QStringLiteral("La ventana ya no está ingresando una factura nueva; abra una factura nueva desde el listado de ")
            + listado};
    if (e.modoDetalle != 3)
        return AvisoAplicar{
            QStringLiteral("Termine de adicionar o editar el artículo (Actualizar u Omitir) antes de aplicar la factura")};
    if (e.lineas < 1)
        return AvisoAplicar{QStringLiteral("Ingrese los artículos de la factura"), MsgStyle::Plain};
    return std::nullopt;
}

QString CuentaAplicar::estado() const
{
    // The balance is compared to zero exactly; CalcularAplicar fills it from a cents value, so a
    // fully paid invoice gives exactly 0.
    return saldo == 0 ? QStringLiteral("Cancelada") : QStringLiteral("Sin Cancelar");
}

CuentaAplicar CalcularAplicar(const QString& neto, const QString& impuesto, const QString& descuento,
                              const QString& abono)
{
    CuentaAplicar c;
    Dinero dinero[2];  // discount, amount paid
    const QString textos[2] = {descuento, abono};
    const enc::Columna cajas[2] = {enc::Descuento, enc::Abono};
    // An empty discount or payment counts as zero. Text that Dinero::Leer refuses stops at once,
    // naming its box in caja, before net and tax are read.
    for (int i : {0, 1}) {
        const QString t = textos[i].trimmed();
        if (t.isEmpty())
            continue;
        const std::optional<Dinero> d = Dinero::Leer(t);
        if (!d) {
            c.falla = CuentaAplicar::Falla::Dinero;
            c.caja = cajas[i];
            return c;
        }
        dinero[i] = *d;
    }
    // Net and tax come through Val, must each fit and together stay within kDineroMaximo. Then
    // discount and payment are subtracted in cents: 100.00 + 18.00 - 5.00 gives a total of 113.00,
    // and 13.00 paid leaves a balance of 100.00.
    const std::optional<Dinero> netoD = DineroDentroDelMaximo(Val(neto)), impuestoD = DineroDentroDelMaximo(Val(impuesto));
    if (!netoD || !impuestoD || *netoD + *impuestoD > kDineroMaximo) {
        c.falla = CuentaAplicar::Falla::Maximo;
        return c;
    }
    const Dinero netoC = *netoD, impuestoC = *impuestoD;
    const Dinero total = netoC + impuestoC - dinero[0], saldo = total - dinero[1];
    c.neto = netoC.valor();
    c.impuesto = impuestoC.valor();
    c.total = total.valor();
    c.saldo = saldo.valor();
    // A negative balance is still returned with all four figures filled, only flagged.
    if (c.saldo < 0)
        c.falla = CuentaAplicar::Falla::SaldoNegativo;
    return c;
}

// ---- the store ----

RevisionAplicar RevisarAplicar(const Factura& f, const QString& terceros, const QString& codigoTercero)
{
    using Falla = RevisionAplicar::Falla;
    RevisionAplicar r;
    for (enc::Columna i : {enc::Fecha, enc::Vencimiento}) {
        const QString fecha = f.campo(i).trimmed();
        // The invoice date must parse; the due date is checked only when something was typed.
        if ((i == enc::Fecha || !fecha.isEmpty()) && !ParseDate(fecha).isValid()) {
            r.falla = Falla::Fecha;
            r.caja = i;
            return r;
        }
    }
    r.tercero = f.campo(enc::Tercero).trimmed();
    if (r.tercero.isEmpty()) {
        r.falla = Falla::SinTercero;
        return r;
    }
    // The query is built in gSQL with the table and column the caller names and the value quoted
    // by SqlStr; the row count is then read from gRecordset.
    gSQL = QStringLiteral("Select ") + codigoTercero + QStringLiteral(" From ") + terceros + QStringLiteral(" Where ")
           + codigoTercero + QStringLiteral(" = ") + SqlStr(r.tercero);
    if (!AbrirRecordset(gSQL)) {
        r.falla = Falla::Store;
        return r;
    }
    if (gRecordset->RecordCount() < 1) {
        r.falla = Falla::TerceroAusente;
        return r;
    }
    r.usuario = f.campo(enc::Usuario).trimmed();
    gSQL = QStringLiteral("Select codigo_usu From usuarios Where codigo_emp = ") + gCodigoEmp
           + QStringLiteral(" And codigo_usu = ") + SqlStr(r.usuario);
    if (!AbrirRecordset(gSQL)) {
        r.falla = Falla::Store;
        return r;
    }
    // The user must exist for the signed-in company, and the header's company must be that same
    // one; either failure reports UsuarioAusente.
    if (gRecordset->RecordCount() < 1 || f.campo(enc::Empresa).trimmed() != gCodigoEmp) {
        r.falla = Falla::UsuarioAusente;
        return r;
    }
    // Err is cleared so that the trap sees only this look-up's error. A trapped failure goes to
    // ControlErrores and is reported as Store; a missing article is reported by its code.
    Err.Clear();
    if (!Trap([&] { r.articulo = ArticuloAusente(f.lineas); })) {
        ControlErrores();
        r.falla = Falla::Store;
    } else if (!r.articulo.isEmpty()) {
        r.falla = Falla::ArticuloAusente;
    }
    return r;
}

QString ArticuloAusente(const QVector<LineaFactura>& lineas)
{
    // A line keeps its article's code as the clerk entered it; another
    // workstation may have removed the article since. One look-up for all.
    QStringList marcas;
    // Each line adds one ? placeholder and its code as a bound value, so a repeated code simply
    // appears twice in the list.
    QVector<QVariant> codigos;
    for (const LineaFactura& l : lineas) {
        marcas << QStringLiteral("?");
        codigos << l.codigo_art;
    }
    // With no lines there is nothing to look up and no query runs.
    if (codigos.isEmpty())
        return QString();
    ado::Recordset rs;
    rs.Open(QStringLiteral("Select codigo_art From ARTICULOS Where codigo_art In (") + marcas.join(QStringLiteral(", "))
                + QLatin1Char(')'),
            Conexion(), codigos);
    // Codes are case-folded on both sides, so a stored code that differs only in letter case
    // counts as present. The first line in list order without a match is returned.
    QSet<QString> guardados;
    for (; !rs.Eof(); rs.MoveNext())
        guardados.insert(rs.Fields(0).Text().toCaseFolded());
    for (const LineaFactura& l : lineas)
        if (!guardados.contains(l.codigo_art.toCaseFolded()))
            return l.codigo_art;
    return QString();
}

NcfTecleado RevisarNcfTecleado(const QString& ncf)
{
    // Any sale of the company with this NCF counts as Repetido, whatever its state.
    gSQL = QStringLiteral("Select codigo_fac From Ventas Where codigo_emp = ") + gCodigoEmp + QStringLiteral(" And ncf = ")
           + SqlStr(ncf);
    if (!AbrirRecordset(gSQL))
        return NcfTecleado::Store;
    return gRecordset->RecordCount() > 0 ? NcfTecleado::Repetido : NcfTecleado::Libre;
}

void GuardarEncabezado(const Factura& f, const QString& tabla, const QHash<int, QString>& cambios)
{
    ado::Recordset rs;
    // Where 1 = 0 gives the table's columns with no rows, so AddNew starts a blank row without
    // reading data.
    rs.Open(QStringLiteral("Select * From ") + tabla + QStringLiteral(" Where 1 = 0"), Conexion());
    rs.AddNew();
    // Columns are matched to encabezado by position. Every column index of the table needs a box;
    // otherwise the throw comes before Update is reached.
    for (int i = 0; i < rs.FieldCount(); ++i) {
        if (i >= f.encabezado.size() || !f.encabezado[i])
            throw ado::Error{ado::err::NoControl, QStringLiteral("El elemento %1 de la matriz de controles no existe").arg(i)};
        rs.Fields(i).setValue(cambios.contains(i) ? cambios.value(i) : *f.encabezado[i]);
    }
    rs.Update();
}

QString GuardarDetalle(const QString& numero, const QString& empresa, const QString& tabla,
                       const QVector<LineaFactura>& lineas, const QString& movimiento, const QString& concepto,
                       OrigenMovimiento origen)
{
    // Rows are added without reading the table.
    gRecordset = std::make_shared<ado::Recordset>();
    ado::Recordset& rs = *gRecordset;
    rs.Open(QStringLiteral("Select * From ") + tabla + QStringLiteral(" Where 1 = 0"), Conexion());
    const int n = lineas.size();
    QString ausente;
    // gIndice is global and counts from 1; the line used is gIndice - 1.
    for (gIndice = 1; gIndice <= n; ++gIndice) {
        const LineaFactura& l = lineas[int(gIndice) - 1];
        rs.AddNew();
        rs.Fields(QStringLiteral("codigo_fac")).setValue(numero);
        rs.Fields(QStringLiteral("codigo_art")).setValue(l.codigo_art);
        rs.Fields(QStringLiteral("descripcion_art")).setValue(l.descripcion_art);
        rs.Fields(QStringLiteral("cantidad")).setValue(l.cantidad);
        rs.Fields(QStringLiteral("valor_unitario")).setValue(l.valor_unitario);
        rs.Fields(QStringLiteral("impuesto")).setValue(l.impuesto);
        rs.Fields(QStringLiteral("SubTotal")).setValue(l.SubTotal);
        rs.Fields(QStringLiteral("precio_compra_det")).setValue(l.precio_compra);
        rs.Fields(QStringLiteral("codigo_emp")).setValue(empresa);
        rs.Update();
        // Each row is stored before its stock moves. A refused movement does not stop the loop, so
        // later lines are still written and moved, and only the first such code is kept.
        if (!MoverArticulo(l.codigo_art, l.cantidad, l.precio_compra, movimiento, concepto, origen)
            && ausente.isEmpty())
            ausente = l.codigo_art;
    }
    return ausente;
}

QString NumeroLibre(const QString& tabla, const QString& numero, const QString& codigoEmp)
{
    const QString& t = tabla;
    const QString empresa = QStringLiteral("codigo_emp = ") + codigoEmp;
    ado::Recordset rs;
    rs.Open(QStringLiteral("Select codigo_fac From ") + t + QStringLiteral(" Where codigo_fac = ") + numero
                + QStringLiteral(" and ") + empresa,
            Conexion());
    // A number no stored invoice holds is returned unchanged.
    if (rs.RecordCount() < 1)
        return numero;
    // The end of the run of stored numbers that starts at this one.
    ado::Recordset siguiente;
    // Picks the smallest stored number at or above numero whose successor is absent, plus one:
    // with 10, 11, 12 and 14 stored and numero 10, that is 12 + 1 = 13.
    siguiente.Open(QStringLiteral("Select min(a.codigo_fac) + 1 From ") + t + QStringLiteral(" a Where a.") + empresa
                       + QStringLiteral(" And a.codigo_fac >= ") + numero + QStringLiteral(" And Not Exists (Select 1 From ")
                       + t + QStringLiteral(" b Where b.") + empresa + QStringLiteral(" And b.codigo_fac = a.codigo_fac + 1)"),
                   Conexion());
    return NumText(siguiente.Fields(0).toDouble());
}

void RegistrarAbonoInicial(const Factura& f, const QString& numero, const QString& tabla, const QString& empresa)
{
    // Fills the shared gAbono before InsertarAbono: payment number 1, the header's Abono box in
    // cents, and the invoice date.
    gAbono.codigo_fac = numero;
    gAbono.num_abono = 1;
    gAbono.valor_abono = EnCentavos(Val(f.campo(enc::Abono)));
    gAbono.fecha_abono = ParseDate(f.campo(enc::Fecha));
    gAbono.codigo_emp = qint16(empresa.toInt());
    InsertarAbono(gAbono, tabla);
}

ResultadoAplicar AplicarVenta(const Factura& f, double saldo, qint16 id, bool deRango, const QString& marca)
{
    using Estado = ResultadoAplicar::Estado;
    ResultadoAplicar r;
    QString& numero = r.numero;
    QString& ncf = r.ncf;
    const QString empresa = gCodigoEmp;

    const bool ok = EnTransaccionMarcada(marca, [&](ado::Connection&, QString& referencia) {
        // A unit may run again: each run starts afresh.
        r = ResultadoAplicar();
        // The company's row first: one apply of the company at a time,
        // so the number and NCF checks below hold until the commit.
        BloquearEmpresa(empresa);
        // The cash is counted already: a number or NCF another workstation
        // stored since they were proposed gives way to the next free one.
        numero = NumeroLibre(QStringLiteral("Ventas"), f.campo(enc::Numero).trimmed(), empresa);
        ncf = f.campo(enc::Ncf).trimmed();
        double secuencia = 0;
        // A ranged NCF that is already taken is tried once more with the next one: its last 8
        // characters are replaced by the sequence ReservarNCF reported, and a second Tomado is
        // final.
        if (deRango) {
            EstadoNCF e = ReservarNCF(id, ncf, QStringLiteral("Ventas"), empresa, secuencia);
            if (e == EstadoNCF::Tomado) {
                ncf = TextoNCF(ncf.chopped(8), secuencia);
                e = ReservarNCF(id, ncf, QStringLiteral("Ventas"), empresa, secuencia);
            }
            switch (e) {
            case EstadoNCF::Libre:
                break;
            case EstadoNCF::Tomado:
                r.estado = Estado::NcfTomado;
                break;
            case EstadoNCF::Agotado:
            case EstadoNCF::SinRango:
                r.estado = Estado::NcfAgotado;
                break;
            }
        } else if (!ncf.isEmpty() && NCFRegistrado(ncf, QStringLiteral("Ventas"), empresa)) {
            r.estado = Estado::NcfManualRepetido;
        }
        // Any NCF failure returns before a row is written.
        if (r.estado != Estado::Guardada)
            return false;
        // The header is stored with the free number and the final NCF in place of what those boxes
        // held.
        GuardarEncabezado(f, QStringLiteral("Ventas"), {{enc::Numero, numero}, {enc::Ncf, ncf}});
        r.articulo = GuardarDetalle(numero, empresa, QStringLiteral("Detalles_FacVen"), f.lineas, SalidaArticulos(),
                                    QStringLiteral("Factura De Venta ") + numero, OrigenMovimiento::Venta);
        if (!r.articulo.isEmpty()) {
            r.estado = Estado::ArticuloAusente;
            return false;
        }
        // Only an invoice with a balance left gets its initial payment row.
        if (saldo > 0)
            RegistrarAbonoInicial(f, numero, QStringLiteral("Fact_xCobrar"), empresa);
        // Counters are written last. Their outcome is kept in the flags and the unit still returns
        // true.
        r.consecutivo = EscribirConsecutivo(QStringLiteral("consecutivo_venta"), Val(numero), empresa);
        if (deRango)
            r.consecutivoNcf = EscribirConsecutivoNCF(QStringLiteral("consecutivo"), Val(ncf.right(8)), id, empresa);
        referencia = numero;
        return true;
    });
    if (!ok)
        r.estado = Estado::Fallo;
    return r;
}

ResultadoAplicar AplicarCompra(const Factura& f, double saldo, const QString& marca)
{
    ResultadoAplicar r;
    const QString empresa = gCodigoEmp;
    const bool ok = EnTransaccionMarcada(marca, [&](ado::Connection&, QString& referencia) {
        r = ResultadoAplicar();
        // The company's row first: the applies of one company run one
        // after the other, whatever articles they touch.
        BloquearEmpresa(empresa);
        // A number another workstation stored meanwhile gives way to the
        // next free one.
        r.numero = NumeroLibre(QStringLiteral("Compras"), f.campo(enc::Numero).trimmed(), empresa);
        GuardarEncabezado(f, QStringLiteral("Compras"), {{enc::Numero, r.numero}});
        r.articulo = GuardarDetalle(r.numero, empresa, QStringLiteral("Detalles_FacCom"), f.lineas, EntradaArticulos(),
                                    QStringLiteral("Factura de Compra ") + r.numero, OrigenMovimiento::Compra);
        if (!r.articulo.isEmpty()) {
            r.estado = ResultadoAplicar::Estado::ArticuloAusente;
            return false;
        }
        // As with a sale, only a balance left gives a payment row, here in the payables table.
        if (saldo > 0)
            RegistrarAbonoInicial(f, r.numero, QStringLiteral("Fact_xPagar"), empresa);
        r.consecutivo = EscribirConsecutivo(QStringLiteral("consecutivo_compra"), Val(r.numero), empresa);
        referencia = r.numero;
        return true;
    });
    // The NCF is copied from the header after the unit, since a purchase reserves none; it is set
    // whether or not the unit succeeded.
    r.ncf = f.campo(enc::Ncf).trimmed();
    if (!ok)
        r.estado = ResultadoAplicar::Estado::Fallo;
    return r;
}

ResultadoAnular AnularFactura(const TablasAnular& t, const QString& n, const QString& notas, const QString& marca)
{
    ResultadoAnular r;
    const QString donde = QStringLiteral(" and codigo_emp = ") + gCodigoEmp;
    r.ok = EnTransaccionMarcada(marca, [&](ado::Connection& cn, QString& referencia) {
        r.existe = true;
        r.yaAnulada = false;
        // Read again under lock: another workstation may have annulled it.
        ado::Recordset rs;
        // FOR UPDATE holds the header row until the unit ends.
        rs.Open(QStringLiteral("Select * from ") + t.facturas + QStringLiteral(" Where codigo_fac = ") + n + donde
                    + QStringLiteral(" FOR UPDATE"),
                cn);
        if (rs.RecordCount() < 1)
            r.existe = false;
        else if (rs.Fields(enc::Estado).Text() == QLatin1String("Anulada"))
            r.yaAnulada = true;
        // A missing or already annulled invoice returns false with existe or yaAnulada set, before
        // anything is written.
        if (!r.existe || r.yaAnulada)
            return false;
        rs.Fields(enc::Notas).setValue(notas);
        rs.Fields(enc::Estado).setValue(QStringLiteral("Anulada"));
        rs.Update();
        // The lines are selected by the same number and company; each moves stock with t.concepto
        // followed by the number.
        AnularDetalleFactura(QStringLiteral("Select * from ") + t.detalles + QStringLiteral(" where codigo_fac = ") + n + donde,
                             t.stock, t.concepto + n, t.origen);
        referencia = n;
        return true;
    });
    return r;
}

void AnularDetalleFactura(const QString& sql, const QString& movimiento, const QString& concepto,
                          OrigenMovimiento origen)
{
    // One walk of the lines: each row gives the movement its article,
    // quantity and cost (a second open need not return the rows in the
    // same order).
    const ado::RecordsetPtr lineas = std::make_shared<ado::Recordset>();
    // gRecordset is pointed at the same recordset the walk uses.
    gRecordset = lineas;
    ado::Recordset& rs = *lineas;
    rs.Open(sql, Conexion());
    while (!rs.Eof()) {
        // The stored quantity is rounded half to even and must fit 16 bits: 40000 throws Overflow,
        // after earlier lines have already moved their stock.
        const double cantidad = RoundHalfEven(rs.Fields(QStringLiteral("cantidad")).toDouble());
        if (cantidad < -32768 || cantidad > 32767)
            throw ado::Error{ado::err::Overflow, QStringLiteral("Desbordamiento")};
        MoverArticulo(rs.Fields(QStringLiteral("codigo_art")).Text(), qint16(cantidad),
                      rs.Fields(QStringLiteral("precio_compra_det")).toDouble(), movimiento, concepto, origen);
        rs.MoveNext();
    }
}

