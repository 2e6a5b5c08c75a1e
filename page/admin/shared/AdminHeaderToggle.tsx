import { SidebarTrigger } from "../../core/sidebar";

/** The frame's sidebar toggle in a page header, on narrow screens only. */
export function AdminHeaderToggle() {
  return <SidebarTrigger className="md:hidden" />;
}
