#include "mCatalogos.h"

#include "fAdmArt.h"
#include "fAdmTerceros.h"
#include "fKardex.h"
#include "frmContenedor.h"
#include "mVentanas.h"

void AbrirAdmArticulos() { MostrarHija(&Ventana<fAdmArt>()); }
void AbrirAdmClientes() { MostrarHija(&Ventana<fAdmCli>()); }
void AbrirAdmProveedores() { MostrarHija(&Ventana<fAdmProv>()); }
void AbrirKardex() { MostrarHija(&Ventana<fKardex>()); }

void RegistrarMenusCatalogos()
{
    RegistrarAbridor(QStringLiteral("articulos"), AbrirAdmArticulos);
    RegistrarAbridor(QStringLiteral("clientes"), AbrirAdmClientes);
    RegistrarAbridor(QStringLiteral("proveedores"), AbrirAdmProveedores);
    RegistrarAbridor(QStringLiteral("kardex"), AbrirKardex);
}
