// The notification inbox and page: what the people of a company are told.
import type { Feature } from "../core/boot/feature";
import { notificationRoutes } from "./routes";

export const notificationsFeature: Feature = {
  name: "notifications",
  routes: notificationRoutes,
};
