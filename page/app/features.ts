// Every feature the application is made of: one line per feature folder.
// The provider tree and the route tree are assembled from these.
export { authFeature } from "../auth";
export { invitationsFeature } from "../invitations";
export { onboardingFeature } from "../onboarding";
export { companiesFeature } from "../companies";
export { chatFeature } from "../chat";
export { desktopBridgeFeature } from "../desktop-bridge";
export { notificationsFeature } from "../notifications";
export { adminFeature } from "../admin";
export { outboxFeature } from "../outbox";
export { layoutFeature } from "../layout";
export { environmentsFeature } from "../environments";
export { boardFeature } from "../board";
export { cardsFeature } from "../cards";
export { gridFeature } from "../grid";
export { myTasksFeature } from "../my-tasks";
export { notesFeature } from "../notes";
export { whatsappFeature } from "../whatsapp";
export { formsFeature } from "../forms";
export { trashFeature } from "../trash";
export { connectionsFeature } from "../connections";
export { searchFeature } from "../search";
