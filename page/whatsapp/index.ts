// WhatsApp conversations and their settings.
import type { Feature } from "../core/boot/feature";
import { whatsappRoutes } from "./routes";

export const whatsappFeature: Feature = { name: "whatsapp", routes: whatsappRoutes };
