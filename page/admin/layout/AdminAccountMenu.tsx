import { LogOut } from "lucide-react";
import { useNavigate } from "react-router";
import { UserAvatar } from "../../core/components";
import { useSidebar } from "../../core/sidebar";
import { DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuLabel, DropdownMenuSeparator, DropdownMenuTrigger } from "../../core/ui";
import { useAdminAuth } from "../session";

/** The staff member's button at the foot of the sidebar, with "Sair". */
export function AdminAccountMenu() {
  const { user, logout } = useAdminAuth();
  const { state, isMobile } = useSidebar();
  const navigate = useNavigate();
  const expanded = state === "expanded" || isMobile;
  const signOut = async () => {
    await logout();
    // no origin: the next sign-in lands on the releases
    await navigate("/admin/login", { replace: true });
  };
  return (
    <DropdownMenu>
      <DropdownMenuTrigger asChild>
        <button
          type="button"
          aria-label="Conta"
          data-slot="admin-account"
          className="flex w-full items-center gap-2 rounded-full p-1 text-left text-white outline-hidden hover:bg-sidebar-accent focus-visible:ring-2 focus-visible:ring-white/40"
        >
          <UserAvatar user={user ?? undefined} size="md" disableTooltip skipIdentityLookup />
          {expanded && (
            <span className="flex min-w-0 flex-col leading-tight">
              <span className="truncate text-sm font-medium">{user?.name || "Admin"}</span>
              <span className="truncate text-xs text-white/60">{user?.email}</span>
            </span>
          )}
        </button>
      </DropdownMenuTrigger>
      <DropdownMenuContent side="top" align="end" className="min-w-56">
        <DropdownMenuLabel className="truncate font-normal text-muted-foreground">{user?.email}</DropdownMenuLabel>
        <DropdownMenuSeparator />
        <DropdownMenuItem variant="destructive" onSelect={() => void signOut()}>
          <LogOut />
          Sair
        </DropdownMenuItem>
      </DropdownMenuContent>
    </DropdownMenu>
  );
}
