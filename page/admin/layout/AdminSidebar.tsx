import { Sidebar, SidebarContent, SidebarFooter, SidebarHeader, SidebarMenu, SidebarTrigger, useSidebar } from "../../core/sidebar";
import { appIconUrl, fullLogoUrl } from "../../core/ui";
import { AdminAccountMenu } from "./AdminAccountMenu";
import { adminNavItems } from "./admin-nav";
import { AdminNavItem } from "./AdminNavItem";

/** The back office's sidebar: the logo and toggle, the navigation, the account. */
export function AdminSidebar() {
  const { state, isMobile } = useSidebar();
  const collapsed = state === "collapsed" && !isMobile;
  return (
    <Sidebar variant="inset" collapsible="icon" data-slot="admin-sidebar">
      <SidebarHeader className="h-12 flex-row items-center justify-between">
        {collapsed ? (
          <div className="group/brand relative size-8">
            <img src={appIconUrl} alt="Vorn" className="size-8 transition-opacity group-hover/brand:opacity-0" />
            <SidebarTrigger className="absolute inset-0 text-white opacity-0 transition-opacity group-hover/brand:opacity-100 hover:bg-sidebar-accent hover:text-white" />
          </div>
        ) : (
          <>
            <img src={fullLogoUrl} alt="Vorn" className="h-6 brightness-0 invert" />
            <SidebarTrigger className="text-white hover:bg-sidebar-accent hover:text-white" />
          </>
        )}
      </SidebarHeader>
      <SidebarContent className="px-2">
        <SidebarMenu>
          {adminNavItems.map((entry) => (
            <AdminNavItem key={entry.label} entry={entry} />
          ))}
        </SidebarMenu>
      </SidebarContent>
      <SidebarFooter>
        <AdminAccountMenu />
      </SidebarFooter>
    </Sidebar>
  );
}
