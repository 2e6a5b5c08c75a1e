import { Route } from "react-router";
import { pendingPage } from "../core/routes/lazy-page";
import type { FeatureRoutes } from "../core/routes/route-areas";

export const whatsappRoutes: FeatureRoutes = {
  company: () => (
    <>
      <Route path="whatsapp/:contactId?" element={pendingPage("WhatsAppWebPage")} />
      <Route path="e/:environment_id/whatsapp/:contactId?" element={pendingPage("WhatsAppWebPage")} />
    </>
  ),
  "settings-tabs": () => (
    <>
      <Route path="whatsapp" element={pendingPage("WhatsAppPage")} />
      <Route path="webhooks" element={pendingPage("WebhooksPage")} />
    </>
  ),
};
