// WhatsApp conversations and their settings.
import type { Feature } from "../core/boot/feature";
import { whatsappRoutes } from "./routes";

export { whatsappService } from "./api/wp-service";
export { whatsappKeys, cardWpStatusKey } from "./api/wp-keys";
export { shouldAdvanceWpStatus } from "./api/delivery-state";
export { handleCardWpStatus } from "./live/wp-events";
export { useWpRealtime } from "./live/useWpRealtime";

export const whatsappFeature: Feature = { name: "whatsapp", routes: whatsappRoutes };
