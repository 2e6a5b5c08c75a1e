import type { CSSProperties } from "react";
import { Outlet } from "react-router";
import { SidebarInset, SidebarProvider } from "../../core/sidebar";
import { AdminSidebar } from "./AdminSidebar";

/** The back office keeps a dark frame in either theme. */
const FRAME = {
  "--sidebar": "#111113",
  "--sidebar-foreground": "#ffffff",
  "--sidebar-accent": "rgb(255 255 255 / 0.1)",
  "--sidebar-accent-foreground": "#ffffff",
  "--sidebar-border": "rgb(255 255 255 / 0.08)",
} as CSSProperties;

/** The frame of every guarded back-office page: the sidebar and, beside it, the page. */
export default function AdminLayout() {
  return (
    <SidebarProvider className="h-dvh min-h-0" style={FRAME} data-slot="admin-layout">
      <AdminSidebar />
      <SidebarInset className="min-h-0 overflow-hidden">
        <Outlet />
      </SidebarInset>
    </SidebarProvider>
  );
}
