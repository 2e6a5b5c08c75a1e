import { useState, type FormEvent } from "react";
import { useTranslation } from "react-i18next";
import { useAuth } from "../../auth";
import { SettingsPageHero } from "../../core/components/SettingsPageHero";
import { Button, Input, Label, Textarea } from "../../core/ui";
import { toast } from "../../core/ui/toast";
import { useEnterpriseContext } from "../enterprise-context";
import { useEnterpriseRole } from "../role";
import type { Enterprise } from "../types";
import { CountrySelect } from "./CountrySelect";
import { answerMessage, failureOf } from "./forbidden-toast";
import { LogoBlock } from "./LogoBlock";
import { updateEnterprise, type WorkspaceForm } from "./workspace-api";

const text = (value: unknown) => (typeof value === "string" ? value : "");

function formOf(company: Enterprise | null): WorkspaceForm {
  return {
    name: text(company?.name),
    description: text(company?.description),
    links: text(company?.links).replace(/^https?:\/\//i, ""),
    ddi: text(company?.ddi),
  };
}

function avatarColorOf(company: Enterprise | null): string {
  const icon = company?.color_icon_enterprise as { color?: unknown } | undefined;
  return typeof icon?.color === "string" && icon.color ? icon.color : "#000000";
}

/** The workspace form: name, country dialling code, link, description and the logo. */
export default function WorkspaceSettingsPage() {
  const { t } = useTranslation();
  const { user } = useAuth();
  const { enterprise, updateEnterpriseContext } = useEnterpriseContext();
  const role = useEnterpriseRole(enterprise ? String(enterprise.id) : undefined);
  const readOnly = role.role === undefined || role.isMember;
  const [form, setForm] = useState<WorkspaceForm>(() => formOf(enterprise));
  const [filledFrom, setFilledFrom] = useState(enterprise);
  const [saving, setSaving] = useState(false);

  // Filled again whenever the current company changes.
  if (filledFrom !== enterprise) {
    setFilledFrom(enterprise);
    setForm(formOf(enterprise));
  }

  const set = (field: keyof WorkspaceForm) => (value: string) => setForm((current) => ({ ...current, [field]: value }));

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (!enterprise || readOnly) return;
    setSaving(true);
    try {
      const saved = await updateEnterprise(enterprise.id, user?.id, form);
      toast.success(t("company_successfully_updated", "Empresa atualizada com sucesso!"));
      updateEnterpriseContext(saved ?? { ...form });
    } catch (error) {
      toast.error(answerMessage(error) ?? failureOf(error).message ?? t("workspace_form_update_error", "Erro ao atualizar a empresa"));
    } finally {
      setSaving(false);
    }
  };

  return (
    <div>
      <SettingsPageHero title={t("workspace_text", "Espaço de trabalho")} />
      <div className="grid gap-6 px-6 pb-10 lg:grid-cols-[minmax(0,1fr)_320px]">
        <form onSubmit={(event) => void submit(event)} className="flex flex-col gap-5 rounded-xl border bg-white p-5" data-slot="workspace-form">
          <div className="flex flex-col gap-1.5">
            <Label htmlFor="workspace-name">{t("company_name", "Nome da Empresa")}</Label>
            <Input
              id="workspace-name"
              value={form.name}
              readOnly={readOnly}
              placeholder={t("company_name_placeholder", "Ex.: Minha Empresa")}
              onChange={(event) => set("name")(event.target.value)}
            />
            <p className="text-xs text-muted-foreground">{t("company_name_hint", "Nome principal exibido em todo o Vorn.")}</p>
          </div>
          <div className="flex flex-col gap-1.5">
            <Label htmlFor="workspace-country">{t("country", "País")}</Label>
            <CountrySelect id="workspace-country" ddi={form.ddi} disabled={readOnly} onChange={set("ddi")} />
            <p className="text-xs text-muted-foreground">{t("ddi_contact_phone", "DDI relacionado a todos os leads")}</p>
          </div>
          <div className="flex flex-col gap-1.5">
            <Label htmlFor="workspace-link">{t("link", "Link")}</Label>
            <div className="flex items-center overflow-hidden rounded-md border">
              <span className="border-r bg-muted px-3 py-2 text-sm text-muted-foreground">https://</span>
              <input
                id="workspace-link"
                className="min-w-0 flex-1 px-3 py-2 text-sm outline-none"
                value={form.links}
                readOnly={readOnly}
                placeholder={t("workspace_form_link_placeholder", "www.suaempresa.com.br")}
                onChange={(event) => set("links")(event.target.value.replace(/^https?:\/\//i, ""))}
              />
            </div>
          </div>
          <div className="flex flex-col gap-1.5">
            <Label htmlFor="workspace-description">{t("description_text", "Descrição")}</Label>
            <Textarea id="workspace-description" rows={4} value={form.description} readOnly={readOnly} onChange={(event) => set("description")(event.target.value)} />
          </div>
          {!readOnly && (
            <div className="flex justify-end">
              <Button type="submit" disabled={saving || !enterprise}>
                {saving ? t("saving_text", "Salvando...") : t("save_text", "Salvar")}
              </Button>
            </div>
          )}
        </form>
        <LogoBlock readOnly={readOnly} color={avatarColorOf(enterprise)} />
      </div>
    </div>
  );
}
