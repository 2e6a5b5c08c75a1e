export { SidebarProvider } from "./SidebarProvider";
export type { SidebarProviderProps } from "./SidebarProvider";
export { useSidebar } from "./sidebar-context";
export type { SidebarContextValue } from "./sidebar-context";
export { useIsMobile } from "./use-is-mobile";
export {
  Sidebar,
  SidebarContent,
  SidebarFooter,
  SidebarGroup,
  SidebarGroupLabel,
  SidebarHeader,
  SidebarInset,
  SidebarMenu,
  SidebarMenuButton,
  SidebarMenuItem,
  SidebarMenuSkeleton,
  SidebarMenuSub,
  SidebarMenuSubButton,
  SidebarMenuSubItem,
  SidebarTrigger,
} from "./Sidebar";
export type { SidebarMenuButtonProps, SidebarProps } from "./Sidebar";
export { SIDEBAR_STORAGE_KEY } from "./sidebar-state";
