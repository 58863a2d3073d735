/*
 * Registers the openers of the catalog windows and search dialogs under the string keys that other
 * windows open them by. Each opener shows, through MostrarHija, the window that Ventana gives for
 * its class.
 */
#include "mCatalogos.h"

#include "fAdmArt.h"
#include "fAdmTerceros.h"
#include "fBuscarArticulos.h"
#include "fBuscarClientes.h"
#include "fBuscarProveedores.h"
#include "fKardex.h"
#include "frmContenedor.h"
#include "mVentanas.h"

void AbrirAdmArticulos() { MostrarHija(&Ventana<fAdmArt>()); }
void AbrirAdmClientes() { MostrarHija(&Ventana<fAdmCli>()); }
void AbrirAdmProveedores() { MostrarHija(&Ventana<fAdmProv>()); }
void AbrirKardex() { MostrarHija(&Ventana<fKardex>()); }

// "articulos" is the key that fKardex passes to Abrir from its menu.
void RegistrarMenusCatalogos()
{
    RegistrarAbridor(QStringLiteral("articulos"), AbrirAdmArticulos);
    RegistrarAbridor(QStringLiteral("clientes"), AbrirAdmClientes);
    RegistrarAbridor(QStringLiteral("proveedores"), AbrirAdmProveedores);
    RegistrarAbridor(QStringLiteral("kardex"), AbrirKardex);
}

void AbrirBuscarArticulos() { MostrarHija(&Ventana<fBuscarArticulos>()); }
void AbrirBuscarClientes() { MostrarHija(&Ventana<fBuscarClientes>()); }
void AbrirBuscarProveedores() { MostrarHija(&Ventana<fBuscarProveedores>()); }

void RegistrarBusquedas()
{
    RegistrarAbridor(QStringLiteral("buscar_articulos"), AbrirBuscarArticulos);
    RegistrarAbridor(QStringLiteral("buscar_clientes"), AbrirBuscarClientes);
    RegistrarAbridor(QStringLiteral("buscar_proveedores"), AbrirBuscarProveedores);
}
