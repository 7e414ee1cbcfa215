#!/usr/bin/env python3
"""Plays every vehicle of the catalogue at the given powers with every doll on the test ground
(crashlab --headless --run) and prints one line per run; exits 1 if a run fails or explodes (a
body leaving the world, or the doll's top speed above what any launch gives).

    python3 scripts/vehicles/sweep.py [--powers 0,0.5,1] [--dolls 0,1,2,3] [--vehicles 0,3] [--seed 1]
"""
import argparse, concurrent.futures, json, os, subprocess, sys, tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, '..', '..')
GAME = os.path.join(ROOT, 'build', 'release', 'apps', 'crashlab', 'crashlab')
MAX_SPEED = 60  # m/s: twice the fastest launch


def play(vehicle, doll, power, seed):
    with tempfile.TemporaryDirectory() as tmp:
        run = os.path.join(tmp, 'run.json')
        json.dump({'level': 'testground', 'doll': doll, 'vehicle': vehicle, 'power': power, 'seed': seed,
                   'timeLimit': 30}, open(run, 'w'))
        env = dict(os.environ, SDL_VIDEODRIVER='dummy', ALSOFT_DRIVERS='null')
        p = subprocess.run([GAME, '--headless', '--data-dir', os.path.join(tmp, 'data'), '--run', run],
                           capture_output=True, text=True, env=env)
        if p.returncode != 0:
            return vehicle, doll, power, None, p.stderr.strip()[-300:]
        return vehicle, doll, power, json.loads(p.stdout), ''


def main():
    a = argparse.ArgumentParser()
    a.add_argument('--powers', default='0,0.5,1')
    a.add_argument('--dolls', default='0,1,2,3')
    a.add_argument('--vehicles', default='')
    a.add_argument('--seed', type=int, default=1)
    a.add_argument('--jobs', type=int, default=4)
    args = a.parse_args()
    cat = json.load(open(os.path.join(ROOT, 'content', 'catalogue', 'catalogue.json')))
    vehicles = [int(x) for x in args.vehicles.split(',')] if args.vehicles else list(range(len(cat['vehicles'])))
    jobs = [(v, d, float(p), args.seed) for v in vehicles for d in map(int, args.dolls.split(','))
            for p in args.powers.split(',')]
    bad = 0
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for v, d, p, r, err in pool.map(lambda j: play(*j), jobs):
            if r is None:
                bad += 1
                print('vehicle %2d doll %d power %.1f FAILED %s' % (v, d, p, err))
                continue
            veh = r.get('vehicle') or {}
            doll = r['doll']
            exploded = doll['maxVelocity'] > MAX_SPEED or any(
                abs(x) > 500 for x in (r.get('bounds') or {}).values())
            bad += exploded
            print('vehicle %2d doll %d power %.1f %-9s t %5.1f score %5d vehicle %4d breaks %2d engine %-5s letGo %-5s '
                  'doll top %4.1f bones %d tears %d dist %5.1f ride top %4.1f%s' % (
                      v, d, p, r['outcome'], r['runTime'], r['score']['total'], r['score']['vehicle'],
                      veh.get('totalBreaks', r['vehicleBreaks']), veh.get('engineRunning'), veh.get('letGoTime'),
                      doll['maxVelocity'], doll['totalBoneBreaks'], doll['totalDismemberments'], doll['TotalDistance'],
                      veh.get('topSpeed', -1), '  EXPLODED' if exploded else ''))
    sys.exit(1 if bad else 0)


if __name__ == '__main__':
    main()
