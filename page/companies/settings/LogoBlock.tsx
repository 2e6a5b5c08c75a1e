import { useQueryClient } from "@tanstack/react-query";
import { useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { Button, Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from "../../core/ui";
import { toast } from "../../core/ui/toast";
import { storeSelectedEnterprise } from "../selected-enterprise";
import { useEnterpriseContext } from "../enterprise-context";
import type { Enterprise } from "../types";
import { addEnterpriseLogo, removeEnterpriseLogo } from "./workspace-api";

const ACCEPT = "image/jpeg, image/png, image/jpg, image/webp";

/** The logo address with a counter appended, so that a new upload is not served from the cache. */
export function logoAddress(photo: string, version: number): string {
  return `${photo}${photo.includes("?") ? "&" : "?"}v=${version}`;
}

function LogoPreview({ src, name, color }: { src: string | null; name: string; color: string }) {
  if (src) return <img src={src} alt={name} data-slot="company-logo" className="size-20 rounded-xl border object-cover" />;
  return (
    <span
      data-slot="company-logo-letter"
      className="flex size-20 items-center justify-center rounded-xl font-display text-3xl font-semibold"
      style={{ color, backgroundColor: `color-mix(in srgb, ${color} 15%, transparent)` }}
    >
      {(name.trim()[0] ?? "E").toUpperCase()}
    </span>
  );
}

type Running = "upload" | "remove" | null;

/** The block "Marca": upload, preview and remove the company's logo. */
export function LogoBlock({ readOnly, color }: { readOnly: boolean; color: string }) {
  const { t } = useTranslation();
  const queryClient = useQueryClient();
  const { enterprise, updateEnterpriseContext, handleEnterpriseChange } = useEnterpriseContext();
  const input = useRef<HTMLInputElement>(null);
  const [file, setFile] = useState<File | null>(null);
  const [preview, setPreview] = useState<string | null>(null);
  const [version, setVersion] = useState(() => Date.now());
  const [running, setRunning] = useState<Running>(null);
  const photo = typeof enterprise?.photo === "string" && enterprise.photo ? enterprise.photo : null;
  const current = photo ? logoAddress(photo, version) : null;

  const choose = (chosen: File | undefined) => {
    if (!chosen) return;
    setFile(chosen);
    setPreview(URL.createObjectURL(chosen));
  };
  const closeDialog = () => {
    if (preview) URL.revokeObjectURL(preview);
    setFile(null);
    setPreview(null);
    if (input.current) input.current.value = "";
  };

  const apply = (changes: Partial<Enterprise>) => {
    if (!enterprise) return;
    const next = { ...enterprise, ...changes, id: enterprise.id, uuid: enterprise.uuid } as Enterprise;
    updateEnterpriseContext(changes);
    handleEnterpriseChange(next);
    storeSelectedEnterprise(next);
    setVersion(Date.now());
    void queryClient.invalidateQueries({ queryKey: ["enterprises"] });
    void queryClient.invalidateQueries({ queryKey: ["enterpriseStorage"] });
  };

  const run = async (kind: Exclude<Running, null>, work: (uuid: string) => Promise<Partial<Enterprise>>, success: string, failure: string) => {
    setRunning(kind);
    try {
      if (!enterprise) throw new Error("Enterprise not found");
      apply(await work(enterprise.uuid));
      toast.success(success);
      return true;
    } catch {
      toast.error(failure);
      return false;
    } finally {
      setRunning(null);
    }
  };

  const save = async () => {
    if (!file) return;
    const saved = await run(
      "upload",
      (uuid) => addEnterpriseLogo(uuid, file),
      t("company_avatar_updated", "Avatar da empresa atualizado com sucesso!"),
      t("error_updating", "Erro ao atualizar"),
    );
    if (saved) closeDialog();
  };
  const remove = () =>
    void run("remove", removeEnterpriseLogo, t("company_avatar_removed", "Avatar da empresa removido com sucesso!"), t("error_removing", "Erro ao remover"));

  const name = enterprise?.name ?? "";
  return (
    <section className="rounded-xl border bg-white p-5" data-slot="logo-block">
      <h3 className="font-display text-base font-semibold">{t("brand_text", "Marca")}</h3>
      <p className="text-sm font-medium">{t("visual_identity", "Identidade visual")}</p>
      <p className="text-sm text-muted-foreground">{t("visual_identity_description", "O logo aparece no menu, nos convites e nas páginas públicas da empresa.")}</p>
      <div className="mt-4 flex items-center gap-4">
        <LogoPreview src={current} name={name} color={color} />
        {!readOnly && (
          <div className="flex gap-2">
            <input ref={input} type="file" accept={ACCEPT} className="hidden" data-slot="logo-input" onChange={(event) => choose(event.target.files?.[0])} />
            <Button type="button" variant="outline" disabled={running !== null} onClick={() => input.current?.click()}>
              {t("upload_text", "Enviar")}
            </Button>
            {photo && (
              <Button type="button" variant="ghost" disabled={running !== null} onClick={remove}>
                {t("remove_text", "Remover")}
              </Button>
            )}
          </div>
        )}
      </div>
      <Dialog open={file !== null} onOpenChange={(open) => !open && running === null && closeDialog()}>
        <DialogContent>
          <DialogHeader>
            <DialogTitle>{t("edit_company_avatar", "Editar avatar da empresa")}</DialogTitle>
            <DialogDescription className="sr-only">{t("edit_company_avatar", "Editar avatar da empresa")}</DialogDescription>
          </DialogHeader>
          <div className="flex justify-center py-4">
            <LogoPreview src={preview ?? current} name={name} color={color} />
          </div>
          <DialogFooter>
            <Button type="button" variant="outline" disabled={running !== null} onClick={() => input.current?.click()}>
              {t("choose_file", "Escolher arquivo")}
            </Button>
            <Button type="button" variant="ghost" disabled={running !== null} onClick={closeDialog}>
              {t("cancel_action", "Cancelar")}
            </Button>
            <Button type="button" disabled={running !== null} onClick={() => void save()}>
              {t("save_photo", "Salvar foto")}
            </Button>
          </DialogFooter>
        </DialogContent>
      </Dialog>
    </section>
  );
}
