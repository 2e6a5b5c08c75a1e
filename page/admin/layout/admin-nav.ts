import { Building2, LayoutDashboard, LayoutTemplate, Monitor, Users, type LucideIcon } from "lucide-react";

export interface AdminNavChild {
  label: string;
  to: string;
}

export type AdminNavEntry = { label: string; icon: LucideIcon } & ({ to: string; children?: undefined } | { to?: undefined; children: readonly AdminNavChild[] });

/** The back office's navigation, in display order. */
export const adminNavItems: readonly AdminNavEntry[] = [
  { label: "Dashboard", icon: LayoutDashboard, to: "/admin/dashboard" },
  {
    label: "Clientes",
    icon: Users,
    children: [
      { label: "Todos", to: "/admin/clientes/todos" },
      { label: "Novo cliente", to: "/admin/clientes/novo-cliente" },
      { label: "Em atendimento", to: "/admin/clientes/em-atendimento" },
      { label: "Follow-up", to: "/admin/clientes/follow-up" },
      { label: "Concluído", to: "/admin/clientes/concluido" },
    ],
  },
  { label: "Espaços de Trabalho", icon: Building2, to: "/admin/espacos" },
  { label: "Aplicativo", icon: Monitor, children: [{ label: "Lançamentos", to: "/admin/releases" }] },
  {
    label: "Modelos",
    icon: LayoutTemplate,
    children: [
      { label: "Categorias", to: "/admin/models/categories" },
      { label: "Catálogo", to: "/admin/models/catalog" },
    ],
  },
];

/** A target is active on itself and on every path below it. */
export const isTargetActive = (target: string, pathname: string) => pathname === target || pathname.startsWith(`${target}/`);

/** An entry is active by its target, a group by any of its children. */
export const isEntryActive = (entry: AdminNavEntry, pathname: string) =>
  entry.children ? entry.children.some((child) => isTargetActive(child.to, pathname)) : isTargetActive(entry.to, pathname);
