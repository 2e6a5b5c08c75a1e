import { useState, type ReactElement } from "react";
import type { ChatDetail } from "../api/chat-records";
import { ChatSettingsDialog } from "./ChatSettingsDialog";
import { useEnvironmentSharing } from "./environment-sharing-slot";

/**
 * The members panel of a chat for a user with full access, opened by its
 * trigger: an environment's chat shows the environment's sharing, any other
 * chat its members tab.
 */
export function ChatMembersPopover({ chat, trigger }: { chat: ChatDetail; trigger: (open: () => void) => ReactElement }) {
  const sharing = useEnvironmentSharing();
  const [open, setOpen] = useState(false);
  return (
    <>
      {trigger(() => setOpen(true))}
      {chat.kind === "environment" && chat.environment_id !== undefined
        ? sharing && <sharing.SharePanel environmentId={chat.environment_id} open={open} onOpenChange={setOpen} />
        : <ChatSettingsDialog open={open} onOpenChange={setOpen} chat={chat} initialTab="members" />}
    </>
  );
}
