import { useCallback, useEffect, useMemo, useState } from "react";
import { useTranslation } from "react-i18next";
import { useAuth } from "../../auth";
import { useEnterpriseContext, useEnterpriseMembers } from "../../companies";
import { useNativeFilePicker } from "../../desktop-bridge";
import { Button } from "../../core/ui/button";
import { Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle } from "../../core/ui/dialog";
import { Input, Label, RadioGroup, RadioGroupItem } from "../../core/ui/form-controls";
import { toast } from "../../core/ui/toast";
import { ApiError } from "../../core/api";
import { chatService } from "../api/chat-service";
import { useEnvironmentSharing } from "../settings/environment-sharing-slot";
import { CHANNEL_NAME_MAX, channelRequest, cutChannelName, isSendableName, randomChannelColor } from "./channel-form";
import { ChosenPeople } from "../people/ChosenPeople";
import { MemberPickerList } from "../people/MemberPickerList";
import type { PartnerInput } from "../people/partner-input";
import { usePartners } from "../people/use-partners";
import { companyPickerPeople } from "../people/picker-people";

export interface CreateChannelFormProps {
  onCreated: (chatId: string) => void;
  onCancel: () => void;
  partners?: PartnerInput;
}

export function CreateChannelForm({ onCreated, onCancel, partners: given }: CreateChannelFormProps) {
  const lent = usePartners({ enabled: !given });
  const partners = given ?? lent;
  const { t } = useTranslation();
  const { user } = useAuth();
  const { enterprise } = useEnterpriseContext();
  const members = useEnterpriseMembers(enterprise?.id);
  const sharing = useEnvironmentSharing();
  const [color] = useState(() => randomChannelColor());
  const [name, setName] = useState("");
  const [visibility, setVisibility] = useState<"public" | "private">("public");
  const [image, setImage] = useState<File | null>(null);
  const [query, setQuery] = useState("");
  const [picked, setPicked] = useState<ReadonlySet<number>>(new Set());
  const [sending, setSending] = useState(false);
  const preview = useMemo(() => (image ? URL.createObjectURL(image) : null), [image]);
  useEffect(() => () => {
    if (preview) URL.revokeObjectURL(preview);
  }, [preview]);
  const onFiles = useCallback((files: File[]) => setImage(files[0] ?? null), []);
  const { inputRef: imageInput, trigger: pickImage, onInputChange: onImagePicked } = useNativeFilePicker("image/*", onFiles);
  const people = useMemo(() => companyPickerPeople(members.data).filter((person) => person.id !== user?.id), [members.data, user?.id]);
  const self = useMemo(() => new Set(user ? [Number(user.id)] : []), [user]);
  const chosen = [...people, ...partners.sharedPeople].filter((person) => picked.has(person.id));
  const toggle = (id: number) =>
    setPicked((current) => {
      const next = new Set(current);
      if (next.has(id)) next.delete(id);
      else next.add(id);
      return next;
    });

  const submit = async () => {
    if (!isSendableName(name) || sending) return;
    setSending(true);
    try {
      const answer = (await chatService.createChannel({ body: channelRequest({ name, visibility, color, image, members: picked }) })) as { data?: { id?: string | number } } | null;
      const id = answer?.data?.id;
      if (id === undefined || id === null) throw new Error("no channel in the answer");
      toast.success(t("chat_page.create_channel.created", "Canal criado"));
      onCreated(String(id));
    } catch (error) {
      toast.error(error instanceof ApiError && error.message ? error.message : t("chat_page.create_channel.failed", "Erro ao criar canal"));
    } finally {
      setSending(false);
    }
  };

  const letter = (name.trim()[0] ?? "?").toUpperCase();
  return (
    <form
      data-slot="create-channel-form"
      className="flex flex-col gap-4"
      onSubmit={(event) => {
        event.preventDefault();
        void submit();
      }}
    >
      <div className="flex items-center gap-3">
        <button type="button" onClick={pickImage} aria-label={t("chat_page.create_channel.pick_image", "Selecionar imagem")} className="flex size-12 shrink-0 items-center justify-center overflow-hidden rounded-full text-lg font-semibold text-white" style={{ background: color }}>
          {preview ? <img src={preview} alt="" className="size-full object-cover" /> : letter}
        </button>
        <input ref={imageInput} type="file" accept="image/*" hidden onChange={onImagePicked} />
        <div className="flex min-w-0 flex-1 flex-col gap-1">
          <Label htmlFor="channel-name">{t("chat_page.create_channel.name", "Nome do canal")}</Label>
          <Input id="channel-name" value={name} placeholder={t("chat_page.create_channel.placeholder", "ex: marketing")} onChange={(event) => setName(cutChannelName(event.target.value))} autoFocus />
          <span data-slot="channel-name-count" className="self-end text-[11px] text-muted-foreground">
            {name.trim().length}/{CHANNEL_NAME_MAX}
          </span>
        </div>
      </div>
      <RadioGroup value={visibility} onValueChange={(value) => setVisibility(value as "public" | "private")} className="grid grid-cols-2 gap-2">
        {(
          [
            ["public", t("chat_page.create_channel.public", "Público"), t("chat_page.create_channel.public_desc", "Qualquer pessoa pode entrar.")],
            ["private", t("chat_page.create_channel.private", "Privado"), t("chat_page.create_channel.private_desc", "Só membros convidados.")],
          ] as const
        ).map(([value, label, description]) => (
          <label key={value} className="flex cursor-pointer items-start gap-2 rounded-md border p-2 text-sm has-[[data-state=checked]]:border-primary">
            <RadioGroupItem value={value} aria-label={label} className="mt-0.5" />
            <span>
              <span className="block font-medium">{label}</span>
              <span className="block text-xs text-muted-foreground">{description}</span>
            </span>
          </label>
        ))}
      </RadioGroup>
      {visibility === "public" && sharing && <sharing.PublicAccessNotice />}
      {visibility === "private" && (
        <div className="flex flex-col gap-2">
          <Label>{t("chat_page.create_channel.members", "Membros (opcional)")}</Label>
          <Input value={query} onChange={(event) => setQuery(event.target.value)} placeholder={t("chat_page.create_channel.search", "Buscar por nome ou email")} aria-label={t("chat_page.create_channel.search", "Buscar por nome ou email")} />
          <ChosenPeople people={chosen} onRemove={toggle} />
          <div className="max-h-48 overflow-y-auto rounded-md border p-1">
            <MemberPickerList users={people} invitedUsers={partners.sharedPeople} selectedIds={picked} onToggle={toggle} searchQuery={query} excludeIds={self} loading={members.isLoading} size="sm" />
          </div>
        </div>
      )}
      <div className="flex justify-end gap-2">
        <Button type="button" variant="outline" onClick={onCancel}>
          {t("cancel", "Cancelar")}
        </Button>
        <Button type="submit" disabled={!isSendableName(name) || sending}>
          {sending ? t("chat_page.create_channel.sending", "Criando...") : t("chat_page.create_channel.submit", "Criar canal")}
        </Button>
      </div>
    </form>
  );
}

export function CreateChannelDialog({ open, onOpenChange, onCreated }: { open: boolean; onOpenChange: (open: boolean) => void; onCreated?: (chatId: string) => void }) {
  const { t } = useTranslation();
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent data-slot="create-channel-dialog" className="sm:max-w-[460px]">
        <DialogHeader>
          <DialogTitle>{t("chat_page.create_channel.title", "Criar canal")}</DialogTitle>
          <DialogDescription>{t("chat_page.create_channel.description", "Crie um canal para conversar com membros da empresa.")}</DialogDescription>
        </DialogHeader>
        {open && (
          <CreateChannelForm
            onCancel={() => onOpenChange(false)}
            onCreated={(id) => {
              onOpenChange(false);
              onCreated?.(id);
            }}
          />
        )}
      </DialogContent>
    </Dialog>
  );
}
