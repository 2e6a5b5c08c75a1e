// Global search: the Ctrl+K dialog over the company's cards, chats, messages, notes and files.
import type { Feature } from "../core/boot/feature";
import { lazyNamed } from "../core/boot/lazy-named";

export const searchFeature: Feature = {
  name: "search",
  frameDialogs: { "global-search": lazyNamed(() => import("./GlobalSearchHost"), "GlobalSearchHost") },
};
