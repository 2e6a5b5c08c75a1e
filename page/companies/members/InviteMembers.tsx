import { useQueryClient } from "@tanstack/react-query";
import { Search } from "lucide-react";
import { useMemo, useState } from "react";
import { useTranslation } from "react-i18next";
import {
  Button,
  Checkbox,
  Dialog,
  DialogContent,
  DialogDescription,
  DialogFooter,
  DialogHeader,
  DialogTitle,
  Input,
  Label,
  Select,
  SelectContent,
  SelectItem,
  SelectTrigger,
  SelectValue,
} from "../../core/ui";
import { toast } from "../../core/ui/toast";
import { useEnterpriseContext } from "../enterprise-context";
import { useEnterpriseRole } from "../role";
import type { EnterpriseRole } from "../types";
import { answerMessage } from "../settings/forbidden-toast";
import { useInviteEnvironments, type InviteEnvironment } from "./invite-environments";
import { INVITATIONS_KEY, inviteUser } from "./members-api";
import { isInvitableEmail, offerableRoles } from "./member-rules";
import { ENVIRONMENT_LEVELS, roleLabel } from "./role-labels";

function EnvironmentBadge({ environment }: { environment: InviteEnvironment }) {
  const color = environment.color ?? "#71717a";
  const emoji = environment.photo && environment.photo.length <= 4 && !/^https?:|\//.test(environment.photo) ? environment.photo : null;
  return (
    <span className="flex size-7 shrink-0 items-center justify-center rounded-md text-xs font-semibold" style={{ color, backgroundColor: `color-mix(in srgb, ${color} 10%, transparent)` }}>
      {emoji ?? (environment.name.trim()[0] ?? "?").toUpperCase()}
    </span>
  );
}

const matches = (environment: InviteEnvironment, search: string) => {
  const needle = search.trim().toLowerCase();
  return !needle || environment.name.toLowerCase().includes(needle) || environment.folderPath.toLowerCase().includes(needle);
};

/** The invitation dialog: an e-mail, a company role at or below the inviter's own, and environments with a level. */
export function InviteMembers({ open, onOpenChange }: { open: boolean; onOpenChange: (open: boolean) => void }) {
  const { t } = useTranslation();
  const queryClient = useQueryClient();
  const { enterprise } = useEnterpriseContext();
  const { role: myRole } = useEnterpriseRole(enterprise ? String(enterprise.id) : undefined);
  const roles = offerableRoles(myRole);
  const environments = useInviteEnvironments(enterprise?.id, open);
  const [email, setEmail] = useState("");
  const [role, setRole] = useState<EnterpriseRole>("member");
  const [level, setLevel] = useState("edit");
  const [selected, setSelected] = useState<Set<number>>(new Set());
  const [search, setSearch] = useState("");
  const [sending, setSending] = useState(false);

  const [wasOpen, setWasOpen] = useState(open);
  // Every opening starts from a clean form.
  if (open !== wasOpen) {
    setWasOpen(open);
    if (open) {
      setEmail("");
      setRole("member");
      setLevel("edit");
      setSelected(new Set());
      setSearch("");
    }
  }

  const shown = useMemo(() => environments.filter((environment) => matches(environment, search)), [environments, search]);
  const allShownSelected = shown.length > 0 && shown.every((environment) => selected.has(environment.id));

  const toggleAll = () =>
    setSelected((current) => {
      const next = new Set(current);
      for (const environment of shown) {
        if (allShownSelected) next.delete(environment.id);
        else next.add(environment.id);
      }
      return next;
    });

  const toggle = (id: number) =>
    setSelected((current) => {
      const next = new Set(current);
      if (next.has(id)) next.delete(id);
      else next.add(id);
      return next;
    });

  const send = async () => {
    if (!enterprise || sending) return;
    const address = email.trim();
    if (!isInvitableEmail(address)) {
      toast.error(t("enter_valid_email", "Digite um e-mail válido!"));
      return;
    }
    setSending(true);
    try {
      await inviteUser({ email: address, enterprise_id: enterprise.id, role_enterprise: role, environment_ids: [...selected], environment_role: level });
      toast.success(t("invitation_sent_successfully", "Convite enviado com sucesso"));
      void queryClient.invalidateQueries({ queryKey: INVITATIONS_KEY });
      onOpenChange(false);
    } catch (error) {
      toast.error(answerMessage(error) ?? t("something_went_wrong", "Algo deu errado"));
    } finally {
      setSending(false);
    }
  };

  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent className="max-w-lg" data-slot="invite-members">
        <DialogHeader>
          <DialogTitle>{t("invite_member", "Convidar membro")}</DialogTitle>
          <DialogDescription>{t("invite_member_description", "Envie um convite por e-mail e escolha o nível e os ambientes da pessoa.")}</DialogDescription>
        </DialogHeader>
        <div className="flex flex-col gap-4">
          <div className="flex flex-col gap-1.5">
            <Label htmlFor="invite-email">{t("user_email", "E-mail do usuário")}</Label>
            <Input
              id="invite-email"
              type="email"
              value={email}
              onChange={(event) => setEmail(event.target.value)}
              onKeyDown={(event) => {
                if (event.key === "Enter") {
                  event.preventDefault();
                  void send();
                }
              }}
            />
          </div>
          <div className="flex flex-col gap-1.5">
            <Label htmlFor="invite-role">{t("enterprise_level", "Nível na empresa")}</Label>
            <Select value={role} onValueChange={(value) => setRole(value as EnterpriseRole)}>
              <SelectTrigger id="invite-role" aria-label={t("enterprise_level", "Nível na empresa")}>
                <SelectValue />
              </SelectTrigger>
              <SelectContent>
                {roles.map((option) => (
                  <SelectItem key={option} value={option}>
                    {roleLabel(option)}
                  </SelectItem>
                ))}
              </SelectContent>
            </Select>
          </div>
          <div className="flex flex-col gap-2">
            <div className="flex items-center justify-between gap-2">
              <Label>
                {t("environments_with_access", "Ambientes com acesso")} ({selected.size})
              </Label>
              <Select value={level} onValueChange={setLevel}>
                <SelectTrigger className="h-8 w-48" aria-label={t("access_level", "Nível de acesso")}>
                  <SelectValue />
                </SelectTrigger>
                <SelectContent>
                  {ENVIRONMENT_LEVELS.map(([value, key, fallback]) => (
                    <SelectItem key={value} value={value}>
                      {t(key, fallback)}
                    </SelectItem>
                  ))}
                </SelectContent>
              </Select>
            </div>
            <div className="flex items-center gap-2">
              <div className="relative flex-1">
                <Search className="absolute left-2.5 top-2.5 size-4 text-muted-foreground" />
                <Input className="pl-8" value={search} placeholder={t("search_environment", "Buscar ambiente...")} onChange={(event) => setSearch(event.target.value)} />
              </div>
              <Button type="button" variant="outline" size="sm" disabled={shown.length === 0} onClick={toggleAll}>
                {allShownSelected ? t("clear_text", "Limpar") : t("select_all", "Marcar todos")}
              </Button>
            </div>
            <ul className="max-h-52 overflow-y-auto rounded-md border">
              {shown.map((environment) => (
                <li key={environment.id}>
                  <label className="flex cursor-pointer items-center gap-2.5 px-3 py-2 hover:bg-muted">
                    <Checkbox checked={selected.has(environment.id)} onCheckedChange={() => toggle(environment.id)} />
                    <EnvironmentBadge environment={environment} />
                    <span className="min-w-0 flex-1">
                      <span className="block truncate text-sm">{environment.name}</span>
                      <span className="block truncate text-xs text-muted-foreground">{environment.folderPath || t("no_folder", "Sem pasta")}</span>
                    </span>
                  </label>
                </li>
              ))}
            </ul>
            <p className="text-xs text-muted-foreground">{t("invite_environments_hint", "Sem ambientes marcados, a pessoa entra só na empresa.")}</p>
          </div>
        </div>
        <DialogFooter>
          <Button type="button" onClick={() => void send()} disabled={sending}>
            {sending ? t("sending_text", "Enviando...") : t("send_invite", "Enviar convite")}
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}
