// The uploads page: this session's uploads, those still going and those ended.
import { UploadCloud } from "lucide-react";
import { Button } from "../../core/ui";
import { PageShell } from "../PageShell";
import { UploadsPageRow } from "./UploadsPageRow";
import { isFinished, type ShownUploadTask, type UploadControls } from "./upload-tasks";

export interface UploadsPageViewProps {
  tasks: readonly ShownUploadTask[];
  controls: UploadControls;
  clearFinished: () => void;
}

function Section({ title, tasks, controls }: { title: string; tasks: readonly ShownUploadTask[]; controls: UploadControls }) {
  if (tasks.length === 0) return null;
  return (
    <section className="flex flex-col gap-2" aria-label={title}>
      <h2 className="text-sm font-semibold text-muted-foreground">{`${title} (${tasks.length})`}</h2>
      <ul className="flex flex-col gap-2">
        {tasks.map((task) => (
          <UploadsPageRow key={task.id} task={task} controls={controls} />
        ))}
      </ul>
    </section>
  );
}

export function UploadsPageView({ tasks, controls, clearFinished }: UploadsPageViewProps) {
  const running = tasks.filter((task) => !isFinished(task));
  const finished = tasks.filter(isFinished);
  return (
    <PageShell
      documentTitle="Uploads"
      headerTitle="Uploads"
      headerRightContent={
        finished.length > 0 && (
          <Button type="button" variant="outline" size="sm" onClick={clearFinished}>
            Limpar concluídos
          </Button>
        )
      }
    >
      <div data-slot="uploads-page" className="flex w-full max-w-3xl flex-col gap-6 px-4 pb-8 lg:px-6">
        <p className="text-sm text-muted-foreground">Envios desta sessão. Fechar o app interrompe o que estiver em andamento — arquivos grandes continuam de onde pararam ao voltar.</p>
        {tasks.length === 0 ? (
          <div data-slot="uploads-page-empty" className="flex flex-col items-center gap-2 rounded-xl border border-dashed p-10 text-center">
            <UploadCloud className="size-10 text-muted-foreground" aria-hidden="true" />
            <p className="font-medium">Nenhum upload em andamento</p>
            <p className="max-w-sm text-sm text-muted-foreground">Arquivos grandes anexados a um card aparecem aqui, com progresso e controle de pausa.</p>
          </div>
        ) : (
          <>
            <Section title="Em andamento" tasks={running} controls={controls} />
            <Section title="Finalizados" tasks={finished} controls={controls} />
          </>
        )}
      </div>
    </PageShell>
  );
}
