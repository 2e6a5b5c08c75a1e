// Global search: the Ctrl+K dialog over the company's cards, chats, messages, notes and files.
import type { Feature } from "../core/boot/feature";
import { registerFrameDialog } from "../layout";
import { GlobalSearchHost } from "./GlobalSearchHost";

registerFrameDialog("global-search", GlobalSearchHost);

export const searchFeature: Feature = { name: "search" };
