import { ChevronRight } from "lucide-react";
import { useState } from "react";
import { NavLink, useLocation } from "react-router";
import { SidebarMenuButton, SidebarMenuItem, SidebarMenuSub, SidebarMenuSubButton, SidebarMenuSubItem } from "../../core/sidebar";
import { cn, Collapsible, CollapsibleContent, CollapsibleTrigger } from "../../core/ui";
import { isEntryActive, isTargetActive, type AdminNavEntry } from "./admin-nav";

const ENTRY = "text-white/60 hover:bg-sidebar-accent hover:text-white data-[active=true]:bg-black/50 data-[active=true]:text-white";

/** One entry of the back-office navigation: a link, or a group that opens on its children. */
export function AdminNavItem({ entry }: { entry: AdminNavEntry }) {
  const { pathname } = useLocation();
  const active = isEntryActive(entry, pathname);
  // open at first when active; by hand afterwards
  const [open, setOpen] = useState(active);
  const Icon = entry.icon;

  if (!entry.children) {
    return (
      <SidebarMenuItem>
        <SidebarMenuButton asChild isActive={active} tooltip={entry.label} className={ENTRY}>
          <NavLink to={entry.to} data-slot="admin-nav-link">
            <Icon />
            <span>{entry.label}</span>
          </NavLink>
        </SidebarMenuButton>
      </SidebarMenuItem>
    );
  }
  return (
    <Collapsible open={open} onOpenChange={setOpen} asChild>
      <SidebarMenuItem>
        <CollapsibleTrigger asChild>
          <SidebarMenuButton isActive={active} tooltip={entry.label} className={ENTRY} data-slot="admin-nav-group">
            <Icon />
            <span className="flex-1">{entry.label}</span>
            <ChevronRight className={cn("ml-auto transition-transform duration-200 group-data-[collapsible=icon]:hidden", open && "rotate-90")} aria-hidden="true" />
          </SidebarMenuButton>
        </CollapsibleTrigger>
        <CollapsibleContent>
          <SidebarMenuSub className="border-white/10">
            {entry.children.map((child) => (
              <SidebarMenuSubItem key={child.to}>
                <SidebarMenuSubButton asChild isActive={isTargetActive(child.to, pathname)} className={ENTRY}>
                  <NavLink to={child.to} data-slot="admin-nav-link">
                    <span>{child.label}</span>
                  </NavLink>
                </SidebarMenuSubButton>
              </SidebarMenuSubItem>
            ))}
          </SidebarMenuSub>
        </CollapsibleContent>
      </SidebarMenuItem>
    </Collapsible>
  );
}
