import { ChannelsDialog } from "./ChannelsDialog";
import { CreateChannelDialog } from "./CreateChannelForm";
import type { DirectoryVariant } from "./directory-items";
import { HiddenChatsDialog } from "./HiddenChatsDialog";

/** Which of the sidebar's dialogs is open. */
export type SidebarDialog = { kind: "hidden"; variant: DirectoryVariant } | { kind: "channels" } | { kind: "create-channel" } | null;

/** The sidebar's dialogs: hidden chats of a section, the channels browser and channel creation. */
export function SidebarDialogs({ dialog, onClose, onOpenChat }: { dialog: SidebarDialog; onClose: () => void; onOpenChat: (chatId: string) => void }) {
  const close = (open: boolean) => !open && onClose();
  return (
    <>
      <HiddenChatsDialog open={dialog?.kind === "hidden"} onOpenChange={close} variant={dialog?.kind === "hidden" ? dialog.variant : "people"} />
      <ChannelsDialog open={dialog?.kind === "channels"} onOpenChange={close} onOpened={onOpenChat} />
      <CreateChannelDialog open={dialog?.kind === "create-channel"} onOpenChange={close} onCreated={onOpenChat} />
    </>
  );
}
