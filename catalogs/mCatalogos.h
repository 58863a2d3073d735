// The openers of the catalog windows, above them: the lists of articles,
// clients and suppliers, the stock card and the search dialogs, for the
// main window, the invoice windows' buttons and tests. No catalog window
// includes it; a catalog window opens another through Abrir (frmContenedor.h).
#pragma once

// Registers the openers of the main window's items "articulos", "clientes",
// "proveedores" (menu and toolbar) and "kardex" (fMenu). Once, at start.
void RegistrarMenusCatalogos();

// Opening the lists.
void AbrirAdmArticulos();
void AbrirAdmClientes();
void AbrirAdmProveedores();
void AbrirKardex();

// Opening the search dialogs (modeless, in the main window's workspace).
void AbrirBuscarArticulos();
void AbrirBuscarClientes();
void AbrirBuscarProveedores();

// Hooks the dialogs to the lists' "Buscar" buttons and registers the
// openers "buscar_articulos", "buscar_clientes", "buscar_proveedores". Once,
// at start, beside RegistrarMenusCatalogos.
void RegistrarBusquedas();
