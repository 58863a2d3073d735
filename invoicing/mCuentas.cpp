/*
 * Opens the receivables and payables child windows through Ventana and MostrarHija. It also
 * registers those openers with the main window's items and with the account hooks of the client,
 * supplier, sales and purchase lists.
 */
#include "mCuentas.h"

#include "fAdmCompras.h"
#include "fAdmTerceros.h"
#include "fAdmVentas.h"
#include "fFact_xCobrar.h"
#include "fFact_xPagar.h"
#include "frmContenedor.h"
#include "mVentanas.h"

#include <QLineEdit>

namespace {

template <class W>
void AbrirCuenta(const QString& codigo, bool mostrarPrimero)
{
    W& w = Ventana<W>();
    // mostrarPrimero sets the order: false writes tCodigo before the window is shown, while true
    // shows the window first and the code arrives in a window that is already visible.
    if (mostrarPrimero)
        MostrarHija(&w);
    w.tCodigo->setText(codigo);
    if (!mostrarPrimero)
        MostrarHija(&w);
}

}  // namespace

void AbrirFact_xCobrar() { MostrarHija(&Ventana<fFact_xCobrar>()); }
void AbrirFact_xPagar() { MostrarHija(&Ventana<fFact_xPagar>()); }
void AbrirPorCobrar(const QString& codigo) { AbrirCuenta<fFact_xCobrar>(codigo, false); }
void AbrirPorPagar(const QString& codigo) { AbrirCuenta<fFact_xPagar>(codigo, true); }

void RegistrarMenusCuentas()
{
    RegistrarAbridor(QStringLiteral("cobrar"), AbrirFact_xCobrar);
    RegistrarAbridor(QStringLiteral("pagar"), AbrirFact_xPagar);
    Enganchar(fAdmCli::abrirPorCobrar, AbrirPorCobrar);
    Enganchar(fAdmProv::abrirPorPagar, AbrirPorPagar);
    // The sales list shows the window before it writes the code.
    Enganchar(fAdmVentas::abrirPorCobrar, [](const QString& codigo) { AbrirCuenta<fFact_xCobrar>(codigo, true); });
    Enganchar(fAdmCompras::abrirPorPagar, AbrirPorPagar);
}
