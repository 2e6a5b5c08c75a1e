import type { Feature } from "../core/boot/feature";
import { lazyPart } from "../core/boot/lazy-named";
import { myTaskRoutes } from "./routes";

export const myTasksFeature: Feature = {
  name: "my-tasks",
  routes: myTaskRoutes,
  // the ready-made views of the inbox beside the list and the recurring tasks
  sidebarSections: {
    tasks: lazyPart(() => import("./tree/TasksTree"), "TasksTree"),
    calendar: lazyPart(() => import("./calendar/MyCalendarsSidebar"), "MyCalendarsSidebar"),
  },
};
