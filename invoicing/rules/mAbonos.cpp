/*
 * Applies and takes back later payments on an invoice in the store, for either side through the
 * table pair of a TablasCuenta. AbonarFactura and QuitarAbonoFactura check their input before any
 * store access, then run one unit through EnUnaUnidad. In that unit the invoice row is read FOR
 * UPDATE and checked by EstadoDeFactura, a payment row is written or deleted, and the invoice's
 * abono and saldo are rewritten. Amounts are compared and stored after EnCentavos. InsertarAbono
 * writes a single payment row on Conexion(), outside any such unit.
 */
#include "mAbonos.h"

#include "Dinero.h"
#include "mUnidad.h"
#include "mVblesGlobales.h"
#include "textfmt.h"
#include "vbrt.h"

#include <QRegularExpression>
#include <cmath>

const TablasCuenta& TablasPorCobrar()
{
    // A function-local static: it is built on the first call, and every later call returns the
    // same object.
    static const TablasCuenta t{QStringLiteral("Ventas"), QStringLiteral("Fact_xCobrar")};
    return t;
}

const TablasCuenta& TablasPorPagar()
{
    static const TablasCuenta t{QStringLiteral("Compras"), QStringLiteral("Fact_xPagar")};
    return t;
}

// Compares after EnCentavos on both sides, so two doubles that differ only below the cent count as
// equal.
bool MismoValor(double a, double b) { return EnCentavos(a) == EnCentavos(b); }

namespace {

// Invoice numbers reach the statements unquoted: digits only.
bool NumeroValido(const QString& numero)
{
    // One to nine digits and nothing else; an empty string, a sign, a space or a letter fails.
    static const QRegularExpression re(QStringLiteral("^[0-9]{1,9}$"));
    return re.match(numero).hasMatch();
}

QString Donde(const QString& numero, const QString& empresa)
{
    // Both values go into the statement as written, without quotes; callers check numero with
    // NumeroValido first.
    return QStringLiteral(" Where codigo_fac = ") + numero + QStringLiteral(" And codigo_emp = ") + empresa;
}

bool EsEstado(const QString& estado, const char* valor)
{
    // Leading and trailing blanks and letter case are ignored, so " sin cancelar " matches "Sin
    // Cancelar".
    return estado.trimmed().compare(QLatin1String(valor), Qt::CaseInsensitive) == 0;
}

ResultadoAbono Rechazo(EstadoAbono e)
{
    ResultadoAbono r;
    r.estado = e;
    return r;
}

// Runs cuerpo in one unit stored with marca and the invoice numero:
// committed when it answers Hecho or Cancelada, rolled back otherwise or
// when anything fails (Err then holds why).
template <class F>
ResultadoAbono EnUnaUnidad(const QString& marca, const QString& numero, F&& cuerpo)
{
    ResultadoAbono r;
    const bool ok = EnTransaccionMarcada(marca, [&](ado::Connection& cn, QString& referencia) {
        r = cuerpo(cn);
        referencia = numero;
        // Only Hecho and Cancelada answer true to EnTransaccionMarcada, so a refusal found inside
        // the unit keeps nothing it wrote, including a payment row already added.
        return r.estado == EstadoAbono::Hecho || r.estado == EstadoAbono::Cancelada;
    });
    // When EnTransaccionMarcada reports failure, the caller gets a bare Error result rather than
    // the partial r.
    return ok ? r : Rechazo(EstadoAbono::Error);
}

// The refusals an invoice in this state gives; Hecho when it takes changes.
EstadoAbono EstadoDeFactura(ado::Recordset& factura)
{
    if (factura.RecordCount() < 1)
        return EstadoAbono::NoExiste;
    const QString estado = factura.Fields(QStringLiteral("Estado")).Text();
    if (EsEstado(estado, "Anulada"))
        return EstadoAbono::Anulada;
    // Every Estado other than Anulada and Sin Cancelar, Cancelada among them, is refused as
    // YaCancelada.
    if (!EsEstado(estado, "Sin Cancelar"))
        return EstadoAbono::YaCancelada;
    return EstadoAbono::Hecho;
}

}  // namespace

ResultadoAbono AbonarFactura(const TablasCuenta& t, const QString& numero, double valor, const QDate& fecha, const QDate& vencimiento,
                             const QString& marca)
{
    // Whole cents only: a payment of 100.004 would leave a balance no
    // payment can close.
    if (!std::isfinite(valor) || EnCentavos(valor) <= 0 || std::fabs(valor * 100 - std::nearbyint(valor * 100)) > 1e-6)
        return Rechazo(EstadoAbono::ValorInvalido);
    // Example: 100.004 is 10000.4 cents, which is 0.4 off a whole cent, so it is refused above;
    // 25.5 passes and is stored as its cent value.
    valor = EnCentavos(valor);
    // A malformed number is answered as NoExiste without opening a unit.
    if (!NumeroValido(numero))
        return Rechazo(EstadoAbono::NoExiste);
    const QString empresa = gCodigoEmp;
    const QString donde = Donde(numero, empresa);
    return EnUnaUnidad(marca, numero, [&](ado::Connection& cn) {
        ResultadoAbono r;
        ado::Recordset factura;
        // FOR UPDATE holds the invoice row until the unit ends, so a second workstation's payment
        // waits and then reads the new saldo.
        factura.Open(QStringLiteral("Select * from ") + t.facturas + donde + QStringLiteral(" FOR UPDATE"), cn);
        r.estado = EstadoDeFactura(factura);
        if (r.estado != EstadoAbono::Hecho)
            return r;
        const double total = factura.Fields(QStringLiteral("total")).toDouble();
        r.saldo = factura.Fields(QStringLiteral("saldo")).toDouble();
        // This check uses the stored saldo; the balance is recomputed from the payment rows
        // further down.
        if (valor > EnCentavos(r.saldo)) {
            r.estado = EstadoAbono::SaldoInsuficiente;
            return r;
        }

        // The invoice row is locked: no other unit numbers a payment of it now.
        ado::Recordset maximo;
        maximo.Open(QStringLiteral("Select max(num_abono) From ") + t.abonos + donde, cn);
        // With no payments yet, the next number is 1.
        const double siguiente = (maximo.Eof() ? 0.0 : maximo.Fields(0).toDouble()) + 1;
        // num_abono is a qint16, whose largest value is 32767; the throw ends the unit without
        // storing anything.
        if (siguiente > 32767)
            throw ado::Error{ado::err::Overflow, QStringLiteral("Desbordamiento")};
        r.num_abono = qint16(siguiente);

        ado::Recordset abono;
        // Where 1 = 0 returns no rows but still gives the table's columns, which AddNew needs for
        // the new row.
        abono.Open(QStringLiteral("Select * From ") + t.abonos + QStringLiteral(" Where 1 = 0"), cn);
        abono.AddNew();
        abono.Fields(QStringLiteral("codigo_fac")).setValue(numero);
        abono.Fields(QStringLiteral("num_abono")).setValue(r.num_abono);
        abono.Fields(QStringLiteral("valor_abono")).setValue(valor);
        abono.Fields(QStringLiteral("fecha_abono")).setValue(fecha);
        abono.Fields(QStringLiteral("codigo_emp")).setValue(empresa);
        abono.Update();

        ado::Recordset suma;
        suma.Open(QStringLiteral("select sum(valor_abono) From ") + t.abonos + donde, cn);
        // Sums of doubles drift off the cent (10 + 54.01 = 64.00999...).
        const double pagado = EnCentavos(suma.Eof() ? 0.0 : suma.Fields(0).toDouble());
        // Example: a total of 64.01 with payments of 10 and 54.01 gives pagado 64.01 and saldo 0,
        // which closes the invoice.
        double saldo = EnCentavos(total - pagado);
        // The lambda then answers false, so the payment row added above is not kept.
        if (saldo < 0) {
            // Payments above the total: the stored balance was not total - abono.
            r.estado = EstadoAbono::SaldoInsuficiente;
            return r;
        }
        if (saldo == 0)
            saldo = 0;  // no "-0" in the store
        factura.Fields(QStringLiteral("abono")).setValue(pagado);
        factura.Fields(QStringLiteral("saldo")).setValue(saldo);
        factura.Fields(QStringLiteral("fecha_vencimiento")).setValue(vencimiento);
        if (saldo == 0)
            factura.Fields(QStringLiteral("Estado")).setValue(QStringLiteral("Cancelada"));
        factura.Update();
        r.saldo = saldo;
        r.estado = EstadoAbono::Hecho;
        if (saldo == 0) {
            ado::Recordset borrar;
            // Once the invoice is Cancelada its payment rows are removed, while its abono column
            // still holds their sum; EstadoDeFactura refuses any later payment on it.
            borrar.Open(QStringLiteral("Delete from ") + t.abonos + donde, cn);
            r.estado = EstadoAbono::Cancelada;
        }
        return r;
    });
}

ResultadoAbono QuitarAbonoFactura(const TablasCuenta& t, const QString& numero, qint16 num_abono, double valor, const QString& marca)
{
    // Payment 1 is refused before any store access, and its number is echoed back in the result.
    if (num_abono == 1) {
        ResultadoAbono r = Rechazo(EstadoAbono::PrimerAbono);
        r.num_abono = num_abono;
        return r;
    }
    if (!NumeroValido(numero))
        return Rechazo(EstadoAbono::NoExiste);
    const QString empresa = gCodigoEmp;
    const QString donde = Donde(numero, empresa);
    return EnUnaUnidad(marca, numero, [&](ado::Connection& cn) {
        ResultadoAbono r;
        r.num_abono = num_abono;
        ado::Recordset factura;
        factura.Open(QStringLiteral("Select * from ") + t.facturas + donde + QStringLiteral(" FOR UPDATE"), cn);
        r.estado = EstadoDeFactura(factura);
        if (r.estado != EstadoAbono::Hecho)
            return r;
        r.saldo = factura.Fields(QStringLiteral("saldo")).toDouble();

        const QString esteAbono = donde + QStringLiteral(" And num_abono = ") + QString::number(num_abono);
        ado::Recordset abono;
        abono.Open(QStringLiteral("Select valor_abono From ") + t.abonos + esteAbono, cn);
        // A missing row and a stored amount that differs from valor by a cent or more both give
        // AbonoNoExiste.
        if (abono.Eof() || !MismoValor(abono.Fields(0).toDouble(), valor)) {
            r.estado = EstadoAbono::AbonoNoExiste;
            return r;
        }
        // The stored amount, not the caller's valor, is what goes back to the balance.
        const double devuelto = abono.Fields(0).toDouble();
        ado::Recordset borrar;
        borrar.Open(QStringLiteral("Delete From ") + t.abonos + QStringLiteral(" Where num_abono = ")
                        + QString::number(num_abono) + QStringLiteral(" And codigo_fac = ") + numero
                        + QStringLiteral(" And codigo_emp = ") + empresa,
                    cn);
        // Example: with abono 60 and saldo 40, taking back a payment of 25 gives abono 35 and
        // saldo 65. Estado is left unchanged, since only open invoices get this far.
        const double pagado = EnCentavos(factura.Fields(QStringLiteral("abono")).toDouble() - devuelto);
        const double saldo = EnCentavos(r.saldo + devuelto);
        factura.Fields(QStringLiteral("abono")).setValue(pagado);
        factura.Fields(QStringLiteral("saldo")).setValue(saldo);
        factura.Update();
        r.saldo = saldo;
        r.estado = EstadoAbono::Hecho;
        return r;
    });
}

void InsertarAbono(const Abono& abono, const QString& tabla)
{
    // Runs on Conexion() with no unit or lock of its own. The five columns are filled by position,
    // in the order AbonarFactura names them: codigo_fac, num_abono, valor_abono, fecha_abono,
    // codigo_emp.
    ado::Recordset rs;
    rs.Open(QStringLiteral("Select * From ") + tabla + QStringLiteral(" Where 1 = 0"), Conexion());
    rs.AddNew();
    rs.Fields(0).setValue(abono.codigo_fac);
    rs.Fields(1).setValue(abono.num_abono);
    rs.Fields(2).setValue(abono.valor_abono);
    rs.Fields(3).setValue(abono.fecha_abono);
    rs.Fields(4).setValue(abono.codigo_emp);
    rs.Update();
}

