// WhatsApp conversations and their settings.
import type { Feature } from "../core/boot/feature";
import { registerWhatsAppTie } from "../board";
import { registerCardEventHandler } from "../cards";
import { useEnvironmentHasWhatsApp } from "./api/wp-queries";
import { handleCardWpStatus } from "./live/wp-events";
import { lazyNamed } from "../core/boot/lazy-named";
import { whatsappRoutes } from "./routes";

export { whatsappService } from "./api/wp-service";
export { whatsappKeys, cardWpStatusKey } from "./api/wp-keys";
export { shouldAdvanceWpStatus } from "./api/delivery-state";
export { handleCardWpStatus } from "./live/wp-events";
export { useWpRealtime } from "./live/useWpRealtime";
export { formatPhone } from "./phone/format-phone";

export const whatsappFeature: Feature = {
  name: "whatsapp",
  routes: whatsappRoutes,
  environmentSettingsTabs: [
    {
      id: "whatsapp",
      labelKey: "whatsapp_tab_label",
      label: "WhatsApp",
      content: lazyNamed(() => import("./settings/EnvironmentWhatsAppSettings"), "EnvironmentWhatsAppSettings"),
    },
  ],
  bind: () => {
    // The card event map of every board writes the card's WhatsApp status through the same handler as the inbox.
    registerCardEventHandler("card.whatsapp.status", (client, payload) =>
      handleCardWpStatus(client, { ...payload, card_id: payload.card_id as string | number, status: String(payload.status ?? "") }),
    );
    // An environment with a number of its own shows the "WhatsApp" view tab.
    registerWhatsAppTie(useEnvironmentHasWhatsApp);
  },
};
