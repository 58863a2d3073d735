/*
 * Connects the report windows to the program. RegistrarMenusReportes registers an opener for each
 * period report under its menu key and hooks the sales window's invoice and receipt views. Each
 * opener gets its window from Ventana and shows it through fReporteBase::MostrarModal, and the
 * invoice and receipt views first load the given number.
 */
#include "mMenusReportes.h"

#include "ReporteVentaFactura.h"
#include "ReporteVentaRecibo.h"
#include "fVentas.h"
#include "frmContenedor.h"
#include "frmRepCompras.h"
#include "frmRepImpuestos.h"
#include "frmRepVentas.h"
#include "mVentanas.h"

void AbrirVistaFactura(const QString& numero)
{
    ReporteVentaFactura& w = Ventana<ReporteVentaFactura>();
    w.InicializarReporte(numero);
    fReporteBase::MostrarModal(w);
}

void AbrirVistaRecibo(const QString& numero)
{
    ReporteVentaRecibo& w = Ventana<ReporteVentaRecibo>();
    w.InicializarReporte(numero);
    fReporteBase::MostrarModal(w);
}

void AbrirRepVentas() { fReporteBase::MostrarModal(Ventana<frmRepVentas>()); }
void AbrirRepCompras() { fReporteBase::MostrarModal(Ventana<frmRepCompras>()); }
void AbrirRepImpuestos() { fReporteBase::MostrarModal(Ventana<frmRepImpuestos>()); }

void RegistrarMenusReportes()
{
    RegistrarAbridor(QStringLiteral("rep_ventas"), AbrirRepVentas);
    RegistrarAbridor(QStringLiteral("rep_compras"), AbrirRepCompras);
    RegistrarAbridor(QStringLiteral("rep_itbis"), AbrirRepImpuestos);
    Enganchar(fVentas::abrirVistaFactura, AbrirVistaFactura);
    Enganchar(fVentas::abrirVistaRecibo, AbrirVistaRecibo);
}
