import { Route } from "react-router";
import { lazyPage } from "../core/routes/lazy-page";
import type { FeatureRoutes } from "../core/routes/route-areas";

const whatsappWebPage = lazyPage(() => import("./inbox/WhatsAppWebPage"));
const environmentSettingsPage = lazyPage(() => import("./settings/EnvironmentWhatsAppSettingsPage"));
const whatsAppPage = lazyPage(() => import("./numbers/WhatsAppPage"));
const webhooksPage = lazyPage(() => import("./webhooks/WebhooksPage"));

export const whatsappRoutes: FeatureRoutes = {
  company: () => (
    <>
      <Route path="whatsapp/:contactId?" element={whatsappWebPage} />
      <Route path="e/:environment_id/whatsapp/:contactId?" element={whatsappWebPage} />
      <Route path="e/:environment_id/settings/whatsapp" element={environmentSettingsPage} />
    </>
  ),
  "settings-tabs": () => (
    <>
      <Route path="whatsapp" element={whatsAppPage} />
      <Route path="webhooks" element={webhooksPage} />
    </>
  ),
};
