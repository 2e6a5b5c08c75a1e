import { createContext, useContext } from "react";

export type OpenProfilePanel = (() => void) | null;

/** What the chat page's children place into its header: two spots of the tab row and the title's profile opener. */
export interface ChatHeaderSlotsValue {
  tabsExtraEl: HTMLElement | null;
  actionsEl: HTMLElement | null;
  openProfilePanel: OpenProfilePanel;
  setOpenProfilePanel: (open: OpenProfilePanel) => void;
}

export const ChatHeaderSlots = createContext<ChatHeaderSlotsValue>({
  tabsExtraEl: null,
  actionsEl: null,
  openProfilePanel: null,
  setOpenProfilePanel: () => {},
});

export const useChatHeaderSlots = () => useContext(ChatHeaderSlots);
