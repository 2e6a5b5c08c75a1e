import { useState } from "react";
import { useTranslation } from "react-i18next";
import { Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle } from "../../core/ui/dialog";
import { cn } from "../../core/ui/cn";
import { useChatContext } from "../chat-context";
import { mergeById, favoritesOf, matchesVariant, byName } from "./directory-items";
import { useDirectories, useShowHiddenChat } from "./directory-query";
import { DirectoryRowIcon } from "./DirectoryRowIcon";
import { CreateChannelForm } from "./CreateChannelForm";
import type { ChatList } from "../api/chat-records";
import type { ChatsMap } from "../chat-context";

/** Channels the directory holds and the sidebar does not; favourites read in both forms. */
export const browsableChannels = (lists: ChatList | undefined, chats: ChatsMap) =>
  mergeById(lists ? [favoritesOf(lists), lists.channel, lists.connections] : [])
    .filter((chat) => matchesVariant(chat, "channels") && !chats[chat.id])
    .sort(byName);

export interface ChannelsDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  onOpened: (chatId: string) => void;
}

/** Shows a hidden channel again or creates one; it opens on browsing when there is something to browse. */
export function ChannelsDialog({ open, onOpenChange, onOpened }: ChannelsDialogProps) {
  const { t } = useTranslation();
  const { chats } = useChatContext();
  const directories = useDirectories(open);
  const show = useShowHiddenChat();
  const [mode, setMode] = useState<"browse" | "create">("create");
  const channels = browsableChannels(directories.data, chats);
  const answered = directories.data !== undefined;
  const hasBrowsable = channels.length > 0;
  // Each opening picks the mode once the directory answer is in; closing goes back to "create".
  const [decided, setDecided] = useState(false);
  if (!open && (decided || mode !== "create")) {
    setMode("create");
    setDecided(false);
  } else if (open && answered && !decided) {
    setMode(hasBrowsable ? "browse" : "create");
    setDecided(true);
  }

  const browse = mode === "browse";
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent data-slot="channels-dialog" className="sm:max-w-[460px]">
        <DialogHeader>
          <DialogTitle>{browse ? t("chat_page.channels_dialog.browse_title", "Canais") : t("chat_page.create_channel.title", "Criar canal")}</DialogTitle>
          <DialogDescription>
            {browse ? t("chat_page.channels_dialog.browse_description", "Exiba um canal existente ou crie um novo.") : t("chat_page.create_channel.description", "Crie um canal para conversar com membros da empresa.")}
          </DialogDescription>
        </DialogHeader>
        {hasBrowsable && (
          <div role="tablist" className="flex gap-1 rounded-md bg-muted p-1 text-sm">
            {(
              [
                ["browse", t("chat_page.channels_dialog.browse_tab", "Exibir canais")],
                ["create", t("chat_page.channels_dialog.create_tab", "Criar canal")],
              ] as const
            ).map(([value, label]) => (
              <button key={value} type="button" role="tab" aria-selected={mode === value} onClick={() => setMode(value)} className={cn("flex-1 rounded px-2 py-1", mode === value && "bg-background shadow-sm")}>
                {label}
              </button>
            ))}
          </div>
        )}
        {browse ? (
          directories.isLoading ? (
            <p className="py-4 text-sm text-muted-foreground">{t("chat_page.loading", "Carregando...")}</p>
          ) : channels.length === 0 ? (
            <div className="py-4 text-center text-sm">
              <p className="font-medium">{t("chat_page.hidden.empty_title", "Nada por aqui")}</p>
              <p className="text-muted-foreground">{t("chat_page.hidden.channels.empty", "Nenhum canal disponível.")}</p>
            </div>
          ) : (
            <ul className="max-h-80 overflow-y-auto">
              {channels.map((chat) => (
                <li key={chat.id}>
                  <button
                    type="button"
                    data-slot="browse-channel-row"
                    onClick={() => {
                      void show(chat).then(() => onOpened(chat.id));
                      onOpenChange(false);
                    }}
                    className="flex w-full items-center gap-2 rounded-md px-2 py-2 text-left text-sm hover:bg-accent"
                  >
                    <DirectoryRowIcon chat={chat} />
                    <span className="truncate">{chat.name}</span>
                  </button>
                </li>
              ))}
            </ul>
          )
        ) : (
          open && (
            <CreateChannelForm
              onCancel={() => onOpenChange(false)}
              onCreated={(id) => {
                onOpenChange(false);
                onOpened(id);
              }}
            />
          )
        )}
      </DialogContent>
    </Dialog>
  );
}
