/*
 * Books stock movements and checks stock limits. MoverArticulo does the work in one EnUnidad unit:
 * it locks the article row, revalues a purchase's cost through CalcularCostoInventario, appends a
 * Kardex row and stores the new quantity. MoverEnUnidad takes the article from the current row of
 * the shared gRecordset and wraps MoverArticulo in a marked transaction. ActualizarInventario adds
 * the error message on failure. VerificarStockMinimo and VerificarStockMaximo read one article's
 * stock and limit from a caller's query through FilaDeVerificacion and warn with a message box.
 */
#include "mInventario.h"

#include "mFunciones.h"
#include "mUnidad.h"
#include "msgbox.h"
#include "textfmt.h"

#include <QDate>
#include <algorithm>

namespace {

// True only when rs exists, is open and sits on a row, neither before the first nor past the last.
bool HayFilaActual(const ado::RecordsetPtr& rs)
{
    return rs && rs->isOpen() && !rs->Eof() && !rs->Bof();
}

}  // namespace

bool MoverArticulo(const QString& codigo, qint16 cantidad, double precio, const QString& movimiento,
                   const QString& concepto, OrigenMovimiento origen)
{
    bool movido = false;
    EnUnidad([&](ado::Connection& cn) {
        // The lock keeps other workstations off this article until the unit
        // ends, so the stock read here is the one the movement changes.
        // Every line of an invoice books one movement: the statements are
        // bound, so they are compiled once.
        ado::Recordset art;
        art.Open(QStringLiteral("Select precio_compra,cantidad From ARTICULOS Where ARTICULOS.codigo_art = ? FOR UPDATE"), cn,
                 {codigo});
        // An unknown code returns true, so the unit ends normally, but movido stays false; that is
        // how the caller learns nothing was booked.
        if (art.RecordCount() < 1)
            return true;

        const bool inicial = origen == OrigenMovimiento::InventarioInicial;
        const bool entrada = movimiento == EntradaArticulos();
        const bool salida = movimiento == SalidaArticulos();
        const qint64 existencia = art.Fields(QStringLiteral("cantidad")).Value().toLongLong();
        qint64 nueva = existencia;
        // Only non-initial movements change the quantity: 10 in stock and a salida of 3 give nueva
        // 7, while a movement that is neither entrada nor salida leaves it at 10.
        if (!inicial) {
            if (salida)
                nueva -= cantidad;
            else if (entrada)
                nueva += cantidad;
            if (origen == OrigenMovimiento::Compra || origen == OrigenMovimiento::CompraAnulada) {
                const double costo = art.Fields(QStringLiteral("precio_compra")).toDouble();
                // The average takes the stock before this movement. The 64-bit stock is clamped
                // into the 32-bit range the function accepts, so a stock beyond that range is
                // costed at the limit instead of wrapping.
                const double nuevoCosto = CalcularCostoInventario(qint32(std::clamp<qint64>(existencia, INT32_MIN, INT32_MAX)),
                                                                  costo, cantidad, precio, origen);
                // The row is written back only when the cost changed.
                if (nuevoCosto != costo) {
                    art.Fields(QStringLiteral("precio_compra")).setValue(nuevoCosto);
                    art.Update();
                }
            }
        }
        art.Close();

        ado::Recordset kardex;
        // The condition matches no row, so the open yields the table's columns with no data, ready
        // for AddNew.
        kardex.Open(QStringLiteral("Select * From Kardex Where 1 = 0"), cn);
        kardex.AddNew();
        kardex.Fields(QStringLiteral("codigo_art")).setValue(codigo);
        kardex.Fields(QStringLiteral("fecha")).setValue(QDate::currentDate());
        kardex.Fields(QStringLiteral("concepto")).setValue(concepto);
        if (entrada) {
            kardex.Fields(QStringLiteral("unidades_entrantes")).setValue(QString::number(cantidad));
            kardex.Fields(QStringLiteral("unidades_salientes")).setValue(QStringLiteral("-"));
        } else if (salida) {
            kardex.Fields(QStringLiteral("unidades_entrantes")).setValue(QStringLiteral("-"));
            kardex.Fields(QStringLiteral("unidades_salientes")).setValue(QString::number(cantidad));
        }
        // An initial booking records its own quantity as saldo, because the stored quantity
        // already holds it; every other movement records the stock after it.
        kardex.Fields(QStringLiteral("saldo")).setValue(inicial ? qint64(cantidad) : nueva);
        // The Kardex row keeps the movement's own price, not the revalued cost written to the
        // article.
        kardex.Fields(QStringLiteral("precio_compra")).setValue(precio);
        kardex.Update();
        kardex.Close();

        // The quantity is written after the Kardex row, still under the lock taken by the first
        // select, and only when it changed.
        if (!inicial && nueva != existencia) {
            ado::Recordset upd;
            upd.Open(QStringLiteral("Update ARTICULOS Set cantidad = ? Where ARTICULOS.codigo_art = ?"), cn, {nueva, codigo});
        }
        movido = true;
        return true;
    });
    return movido;
}

bool MoverEnUnidad(qint16 cantidad, double precio, const QString& movimiento, const QString& concepto, OrigenMovimiento origen,
                   const QString& marca)
{
    if (!HayFilaActual(gRecordset))
        return true;
    const QString codigo = gRecordset->Fields(QStringLiteral("codigo_art")).Text();
    return EnTransaccionMarcada(marca, [&](ado::Connection&, QString& referencia) {
        // MoverArticulo's false for an unknown article is not passed on, because the lambda
        // returns true either way. The article's code becomes the unit's stored reference.
        MoverArticulo(codigo, cantidad, precio, movimiento, concepto, origen);
        referencia = codigo;
        return true;
    });
}

bool ActualizarInventario(qint16 cantidad, double precio, const QString& movimiento, const QString& concepto, OrigenMovimiento origen)
{
    // An empty marca is passed, and only a failed unit reaches ControlErrores.
    if (MoverEnUnidad(cantidad, precio, movimiento, concepto, origen, QString()))
        return true;
    ControlErrores();
    return false;
}

double CalcularCostoInventario(qint32 existencia, double costo, qint16 cantidad, double precio,
                               OrigenMovimiento origen)
{
    const bool compra = origen == OrigenMovimiento::Compra;
    const bool anulada = origen == OrigenMovimiento::CompraAnulada;
    if (!compra && !anulada)
        return costo;
    switch (gCosteoInventario) {
    case 0: {  // PromedioPonderado
        // Example: 10 in stock at cost 5, buying 10 at 8, gives (50 + 80) / 20 = 6.5. Annulling
        // that purchase from 20 at 6.5 gives (130 - 80) / 10 = 5. Annulling the whole stock makes
        // the divisor 0, which keeps the cost.
        const qint64 divisor = compra ? qint64(existencia) + cantidad : qint64(existencia) - cantidad;
        if (divisor <= 0)
            return costo;
        const double valor = compra ? double(existencia) * costo + double(cantidad) * precio
                                    : double(existencia) * costo - double(cantidad) * precio;
        const double promedio = valor / double(divisor);
        if (promedio < 0)
            return costo;
        return RoundHalfEven(promedio);
    }
    case 1:  // PromedioSimple
        // The simple average ignores the quantities and applies to purchases and annulments alike:
        // cost 5 and price 8 give 6.5 before rounding.
        return RoundHalfEven((costo + precio) / 2);
    case 2:  // UltimoPrecio
        return precio;
    default:
        return costo;
    }
}

namespace {

// Reads the row of the article codigo among those the stock check's query
// found: a LIKE pattern such as 1_2 finds 102 as well. False when the open
// failed or the article is not among them.
bool FilaDeVerificacion(const QString& sql, const QString& asked, QString& codigo, qint64& existencia, qint64& limite,
                        const QString& columna)
{
    if (!AbrirRecordset(sql))
        return false;
    bool hallada = false;
    bool ok = Trap([&] {
        for (gRecordset->MoveFirst(); !gRecordset->Eof(); gRecordset->MoveNext()) {
            codigo = gRecordset->Fields(QStringLiteral("CODIGO_ART")).Text();
            // The comparison ignores case, so a row whose code differs only in letter case counts
            // as the article.
            if (codigo.compare(asked, Qt::CaseInsensitive) != 0)
                continue;
            existencia = gRecordset->Fields(QStringLiteral("CANTIDAD")).Value().toLongLong();
            limite = gRecordset->Fields(columna).Value().toLongLong();
            hallada = true;
            return;
        }
    });
    // A failure inside the loop is shown through ControlErrores and is read as no row found.
    if (!ok) {
        ControlErrores();
        return false;
    }
    return hallada;
}

}  // namespace

bool VerificarStockMinimo(const QString& sql, qint16 cantidad, const QString& articulo)
{
    QString codigo;
    qint64 existencia = 0, minimo = 0;
    if (!FilaDeVerificacion(sql, articulo, codigo, existencia, minimo, QStringLiteral("STOCK_MINIMO")))
        return false;
    const qint64 queda = existencia - cantidad;
    // Example: 5 in stock with minimum 3. Selling 4 leaves 1, which warns but returns false.
    // Selling 6 leaves -1, which warns and returns true. Leaving exactly the minimum does not
    // warn.
    if (minimo > queda)
        MsgBox(QStringLiteral("El artículo ") + codigo + QStringLiteral(" se encuentra por debajo del stock mínimo el cual es de ")
                   + QString::number(minimo) + QStringLiteral(" Artículos."),
               MsgStyle::Exclamation);
    return queda < 0;
}

bool VerificarStockMaximo(const QString& sql, qint16 cantidad, const QString& articulo)
{
    QString codigo;
    qint64 existencia = 0, maximo = 0;
    if (!FilaDeVerificacion(sql, articulo, codigo, existencia, maximo, QStringLiteral("STOCK_MAXIMO")))
        return false;
    // Example: maximum 100 with 95 in stock. Receiving 5 reaches 100 and passes; receiving 6 warns
    // and returns true.
    if (maximo < existencia + cantidad) {
        MsgBox(QStringLiteral("El artículo ") + codigo + QStringLiteral(" ha sobrepasado el máximo permitido de artículos el cual es de ")
                   + QString::number(maximo) + QStringLiteral(" Artículos. "),
               MsgStyle::Exclamation);
        return true;
    }
    return false;
}

bool CantidadTecleada(const QString& text, qint16& cantidad)
{
    const QString t = text.trimmed();
    if (!IsPlainNumber(t))
        return false;
    const double v = RoundHalfEven(Val(t));
    // The range is checked on the rounded double before the conversion, so a value such as 40000
    // is refused instead of wrapping.
    if (v < -32768 || v > 32767)
        return false;
    cantidad = qint16(v);
    return true;
}
