import { Navigate, NavLink, Outlet, useLocation } from "react-router";
import { useAuth, loginRedirectFor } from "../../auth";
import { cn } from "../../core/ui";

const LINKS = [
  { to: "/admin/models/catalog", label: "Catálogo" },
  { to: "/admin/models/categories", label: "Categorias" },
];

/**
 * The staff pages of the template catalogue. Until the back office has its own
 * sign-in they need the person's session; the service answers only staff.
 */
export default function StaffTemplatesLayout() {
  const { isAuthenticated } = useAuth();
  const { pathname, search } = useLocation();
  if (!isAuthenticated) return <Navigate to={loginRedirectFor(pathname, search)} replace />;
  return (
    <div data-slot="staff-layout" className="flex h-dvh min-h-0">
      <nav aria-label="Modelos" className="flex w-52 shrink-0 flex-col gap-1 border-r bg-muted/40 p-3">
        <p className="px-2 pb-2 text-xs font-semibold tracking-wide text-muted-foreground uppercase">Modelos</p>
        {LINKS.map((link) => (
          <NavLink key={link.to} to={link.to} className={({ isActive }) => cn("rounded-md px-2 py-1.5 text-sm hover:bg-accent", isActive && "bg-accent font-medium")}>
            {link.label}
          </NavLink>
        ))}
      </nav>
      <main className="flex min-w-0 flex-1 flex-col overflow-y-auto">
        <Outlet />
      </main>
    </div>
  );
}
