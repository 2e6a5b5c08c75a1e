// WhatsApp conversations and their settings.
import type { Feature } from "../core/boot/feature";
import { registerWhatsAppTie } from "../board";
import { lazy } from "react";
import { cardEnvironmentOf, registerCardEventHandler, registerCardPhoneCoupling, registerCardTitleSaved, registerTaskTab, type Card, type CardDetails } from "../cards";
import { queryClient } from "../core/query";
import { prefetchCardWpMessages, useEnvironmentHasWhatsApp, useWhatsAppNumbers } from "./api/wp-queries";
import { useWpPhoneCoupling } from "./card-tab/usePhoneCoupling";
import { handleCardWpStatus } from "./live/wp-events";
import { lazyNamed } from "../core/boot/lazy-named";
import { whatsappRoutes } from "./routes";
import { whatsappKeys } from "./api/wp-keys";

export { whatsappService } from "./api/wp-service";
export { whatsappKeys, cardWpStatusKey } from "./api/wp-keys";
export { shouldAdvanceWpStatus } from "./api/delivery-state";
export { handleCardWpStatus } from "./live/wp-events";
export { useWpRealtime } from "./live/useWpRealtime";
export { formatPhone } from "./phone/format-phone";

const WhatsAppTaskTab = lazy(() => import("./card-tab/TaskWhatsAppConversation").then((m) => ({ default: m.WhatsAppTaskTab })));

/** Whether a number serves the open card's environment; unknown while the numbers or the card load. */
function useCardHasWhatsApp(card: Card | undefined, details: CardDetails | undefined): boolean | undefined {
  const numbers = useWhatsAppNumbers();
  const environmentId = cardEnvironmentOf(details)?.id;
  if (!numbers.data || !card || !details) return undefined;
  return environmentId !== undefined && numbers.data.some((number) => String(number.environment_id) === String(environmentId));
}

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
    // A card of such an environment gets the "WhatsApp" tab, and its phone field follows the conversation.
    registerTaskTab({
      slug: "whatsapp",
      label: ["whatsapp_text", "WhatsApp"],
      Content: WhatsAppTaskTab,
      useShown: useCardHasWhatsApp,
      onHover: (card) => prefetchCardWpMessages(queryClient, card.id),
    });
    registerCardPhoneCoupling(useWpPhoneCoupling);
    // A lead is listed by its card's title: a saved title renames it in the contact list.
    registerCardTitleSaved((client) => void client.invalidateQueries({ queryKey: whatsappKeys.contacts() }));
  },
};
