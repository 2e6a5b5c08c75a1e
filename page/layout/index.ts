export { default as SidebarLayout } from "./SidebarLayout";
