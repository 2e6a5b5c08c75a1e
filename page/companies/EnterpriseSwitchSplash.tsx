import { AnimatePresence, LazyMotion } from "motion/react";
import * as m from "motion/react-m";
import { ArrowRight } from "lucide-react";
import { loadMotionFeatures } from "../core/ui/motion-features";
import { useEnterpriseContext } from "./enterprise-context";
import type { CompanyGlance } from "./glance";

const BADGE_PX = 76;

function Badge({ glance }: { glance: CompanyGlance | null }) {
  return (
    <span
      className="flex items-center justify-center overflow-hidden rounded-full font-bold text-white ring-2 ring-white/25"
      style={{ width: BADGE_PX, height: BADGE_PX, fontSize: BADGE_PX * 0.42, backgroundColor: glance?.color ?? "rgba(255,255,255,0.15)" }}
    >
      {glance?.photo ? <img src={glance.photo} alt="" className="size-full object-cover" /> : (glance?.letter ?? "")}
    </span>
  );
}

/** The short full-window passage from the company left to the company entered. */
export function EnterpriseSwitchSplash() {
  const { switchSplash } = useEnterpriseContext();
  return (
    <LazyMotion features={loadMotionFeatures}>
      <AnimatePresence>
        {switchSplash && (
          <m.div
            key={switchSplash.to.uuid}
            data-slot="enterprise-switch-splash"
            className="fixed inset-0 z-[9998] flex items-center justify-center"
            style={{ backgroundColor: "#5a1880" }}
            initial={{ opacity: 0 }}
            animate={{ opacity: 1 }}
            exit={{ opacity: 0 }}
            transition={{ duration: 0.2 }}
          >
            <m.div className="absolute" initial={{ x: -160, opacity: 0 }} animate={{ x: -110, opacity: 1 }} transition={{ duration: 0.35 }}>
              <Badge glance={switchSplash.fromGlance} />
            </m.div>
            <m.div
              className="absolute flex text-white"
              animate={{ x: [0, 9, 0] }}
              transition={{ duration: 1.1, repeat: Infinity, ease: "easeInOut" }}
              aria-hidden="true"
            >
              <ArrowRight className="size-5" />
              <ArrowRight className="-ml-2 size-5 opacity-60" />
            </m.div>
            <m.div
              className="absolute"
              initial={{ x: 160, opacity: 0 }}
              animate={{ x: 110, opacity: 1, scale: [0.92, 1.02, 0.92] }}
              exit={{ scale: 9, opacity: 0, transition: { duration: 0.45 } }}
              transition={{ duration: 0.35, scale: { duration: 1.2, repeat: Infinity } }}
            >
              <Badge glance={switchSplash.toGlance} />
            </m.div>
            <p className="absolute inset-x-0 bottom-[32%] text-center text-lg font-semibold text-white">{switchSplash.toGlance.name}</p>
          </m.div>
        )}
      </AnimatePresence>
    </LazyMotion>
  );
}
